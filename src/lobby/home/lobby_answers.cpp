/*
 * Parses a servlet body into a JSON tree and converts its array elements to records in order, all
 * or nothing: the first element that fails turns the whole answer into an error.
 */
#include "lobby/home/lobby_answers.h"

#include <string>

namespace mj {

template <class Row>
Result<std::vector<Row>> ReadServletRows(std::string_view body) {
    auto tree = wire::ParseTree(body);
    if (!tree) return Error{std::string(Row::WireName()) + " rows: " + tree.error()};
    const auto* array = tree.value().template get_ptr<const nlohmann::json::array_t*>();
    if (!array) return Error{std::string(Row::WireName()) + " rows: the answer is not an array"};
    std::vector<Row> rows;
    rows.reserve(array->size());
    for (std::size_t k = 0; k < array->size(); ++k) {
        auto row = wire::ParseLenient<Row>((*array)[k]);
        // Positions count from 0, so a bad second element reads "row 1: ...".
        if (!row) return Error{"row " + std::to_string(k) + ": " + row.error()};
        rows.push_back(std::move(row).value());
    }
    return rows;
}

// The template's body is visible in this file only, so a new row type needs its own instantiation
// here.
template Result<std::vector<JsonRoomItem>> ReadServletRows<JsonRoomItem>(std::string_view);
template Result<std::vector<JsonRoomDetail>> ReadServletRows<JsonRoomDetail>(std::string_view);
template Result<std::vector<JsonUser>> ReadServletRows<JsonUser>(std::string_view);
template Result<std::vector<JsonZhanKuang>> ReadServletRows<JsonZhanKuang>(std::string_view);
template Result<std::vector<JsonRank>> ReadServletRows<JsonRank>(std::string_view);

}  // namespace mj
