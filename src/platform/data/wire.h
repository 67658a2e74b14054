// Wire records: plain structs that declare their members once and travel as one-line JSON objects.
//
//   struct responseUserGrab {
//       int way = 0;
//       int boneval = 0;
//       wire::Text method = "responseUserGrab";
//       wire::Text directTo = "main";
//       MJ_WIRE(responseUserGrab, way, boneval, method, directTo)
//   };
//
// The order in MJ_WIRE is the order on the wire. Member types: bool, any integer
// type (int is the usual one), double, std::string, wire::Text, nlohmann::json
// (a raw subtree), another record, and std::optional / std::vector of those
// (wire::List<Item> is a nullable list of item records).
#pragma once

#include <array>
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/result.h"

// Declares the wire members of the record it is placed in, in wire order.
#define MJ_WIRE(Record, ...)                                                     \
    using WireRecord = Record;                                                   \
    static constexpr std::string_view WireName() { return #Record; }             \
    static constexpr std::string_view WireMemberList() { return #__VA_ARGS__; }  \
    auto WireTie() { return std::tie(__VA_ARGS__); }                             \
    auto WireTie() const { return std::tie(__VA_ARGS__); }

namespace mj::wire {

using Text = std::optional<std::string>;  // unset (null) or a text
template <class Item>
using List = std::optional<std::vector<Item>>;  // null or an array of item records

// Appends `text` as a JSON string: short escapes for " \ \b \f \n \r \t, \uXXXX
// (uppercase, UTF-16) for everything else outside space..tilde; invalid UTF-8
// becomes U+FFFD.
void AppendQuoted(std::string& out, std::string_view text);
std::string Quote(std::string_view text);

// A raw tree in the same line form (object keys in the tree's order).
void AppendJson(std::string& out, const nlohmann::json& value);
std::string Dump(const nlohmann::json& value);

// Parses one line into a tree; malformed JSON, invalid UTF-8 or absurd nesting is an error.
Result<nlohmann::json> ParseTree(std::string_view line);

// The "method" member when the tree is an object and it is a text; empty otherwise.
std::string Method(const nlohmann::json& tree);

namespace detail {

template <class T>
concept HasWire = requires { T::WireMemberList(); };

template <class R>
using TieOf = decltype(std::declval<R&>().WireTie());

template <class R>
inline constexpr std::size_t kMemberCount = std::tuple_size_v<TieOf<R>>;

template <std::size_t N>
constexpr std::array<std::string_view, N> SplitNames(std::string_view list) {
    std::array<std::string_view, N> names{};
    for (std::size_t k = 0; k < N; ++k) {
        std::size_t comma = list.find(',');
        std::string_view part = list.substr(0, comma);
        while (!part.empty() && (part.front() == ' ' || part.front() == '\t' || part.front() == '\n')) {
            part.remove_prefix(1);
        }
        while (!part.empty() && (part.back() == ' ' || part.back() == '\t' || part.back() == '\n')) {
            part.remove_suffix(1);
        }
        names[k] = part;
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    }
    return names;
}

template <std::size_t N>
constexpr bool Unique(const std::array<std::string_view, N>& names) {
    for (std::size_t a = 0; a < N; ++a) {
        for (std::size_t b = a + 1; b < N; ++b) {
            if (names[a] == names[b]) return false;
        }
    }
    return true;
}

template <class R>
inline constexpr auto kNames = SplitNames<kMemberCount<R>>(R::WireMemberList());

template <class R>
constexpr void CheckRecord() {
    static_assert(HasWire<R>, "a wire record needs MJ_WIRE(Name, members...)");
    static_assert(std::is_same_v<typename R::WireRecord, R>, "MJ_WIRE must name the struct it is placed in");
    static_assert(Unique(kNames<R>), "a member is listed twice in MJ_WIRE");
}

// Checks every record's member list; true, for one static_assert over the records of a header.
template <class... R>
constexpr bool CheckRecords() {
    (CheckRecord<R>(), ...);
    return true;
}

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
concept Integer = std::integral<T> && !std::same_as<T, bool>;

// ---- writing ----

void AppendDouble(std::string& out, double value);

template <class R>
void WriteRecord(std::string& out, const R& record);

template <class T>
void WriteValue(std::string& out, const T& value) {
    if constexpr (std::same_as<T, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (Integer<T>) {
        char buf[24];
        auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
        out.append(buf, end);
    } else if constexpr (std::floating_point<T>) {
        AppendDouble(out, static_cast<double>(value));
    } else if constexpr (std::same_as<T, std::string>) {
        AppendQuoted(out, value);
    } else if constexpr (std::same_as<T, nlohmann::json>) {
        AppendJson(out, value);
    } else if constexpr (IsOptional<T>::value) {
        if (value) {
            WriteValue(out, *value);
        } else {
            out += "null";
        }
    } else if constexpr (IsVector<T>::value) {
        out.push_back('[');
        bool first = true;
        for (const auto& item : value) {
            if (!first) out.push_back(',');
            first = false;
            WriteValue(out, static_cast<const typename T::value_type&>(item));
        }
        out.push_back(']');
    } else if constexpr (HasWire<T>) {
        WriteRecord(out, value);
    } else {
        static_assert(sizeof(T) == 0, "unsupported wire member type");
    }
}

template <class R>
void WriteRecord(std::string& out, const R& record) {
    CheckRecord<R>();
    constexpr auto& names = kNames<R>;
    auto members = record.WireTie();
    out.push_back('{');
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((out.append(I == 0 ? "\"" : ",\""), out.append(names[I]), out.append("\":"),
          WriteValue(out, std::get<I>(members))),
         ...);
    }(std::make_index_sequence<kMemberCount<R>>{});
    out.push_back('}');
}

// ---- reading ----

enum class Mode { Strict, Lenient };

// What went wrong and where: `path` is built outwards as the failure unwinds.
struct Reader {
    Mode mode = Mode::Strict;
    std::string path;
    std::string reason;

    bool strict() const { return mode == Mode::Strict; }
    bool Fail(std::string why) {
        reason = std::move(why);
        return false;
    }
    bool Expected(std::string_view what, const nlohmann::json& got);
    void Enter(std::string_view member);  // prefixes "member." to the path
    void EnterIndex(std::size_t index);   // prefixes "[index]" to the path
    std::string Message(std::string_view record) const;
};

std::string IntegerName(bool isSigned, int bits);
std::string OutOfRange(const nlohmann::json& value, bool isSigned, int bits);

template <class R>
bool ReadRecord(const nlohmann::json& in, R& record, Reader& reader);

template <class T>
bool ReadValue(const nlohmann::json& in, T& out, Reader& reader) {
    if constexpr (IsOptional<T>::value) {
        if (in.is_null()) {
            out.reset();
            return true;
        }
        typename T::value_type value{};
        if (!ReadValue(in, value, reader)) return false;
        out = std::move(value);
        return true;
    } else if constexpr (std::same_as<T, nlohmann::json>) {
        out = in;
        return true;
    } else {
        // Outside answers may send null for anything; leniently that keeps the default.
        if (in.is_null() && !reader.strict()) return true;

        if constexpr (std::same_as<T, bool>) {
            if (!in.is_boolean()) return reader.Expected("a boolean", in);
            out = *in.get_ptr<const nlohmann::json::boolean_t*>();
            return true;
        } else if constexpr (Integer<T>) {
            using Lim = std::numeric_limits<T>;
            constexpr int bits = Lim::digits + (Lim::is_signed ? 1 : 0);
            if (const auto* u = in.get_ptr<const nlohmann::json::number_unsigned_t*>()) {
                if (!std::in_range<T>(*u)) return reader.Fail(OutOfRange(in, Lim::is_signed, bits));
                out = static_cast<T>(*u);
                return true;
            }
            if (const auto* i = in.get_ptr<const nlohmann::json::number_integer_t*>()) {
                if (!std::in_range<T>(*i)) return reader.Fail(OutOfRange(in, Lim::is_signed, bits));
                out = static_cast<T>(*i);
                return true;
            }
            if (const auto* f = in.get_ptr<const nlohmann::json::number_float_t*>(); f && !reader.strict()) {
                double d = *f;
                double low = Lim::is_signed ? -std::ldexp(1.0, Lim::digits) : 0.0;
                double high = std::ldexp(1.0, Lim::digits);  // one past the largest value
                if (std::isfinite(d) && std::trunc(d) == d && d >= low && d < high) {
                    out = static_cast<T>(d);
                    return true;
                }
                return reader.Fail(OutOfRange(in, Lim::is_signed, bits));
            }
            return reader.Expected(IntegerName(Lim::is_signed, bits), in);
        } else if constexpr (std::floating_point<T>) {
            if (!in.is_number()) return reader.Expected("a number", in);
            out = in.template get<T>();
            return true;
        } else if constexpr (std::same_as<T, std::string>) {
            const auto* s = in.get_ptr<const nlohmann::json::string_t*>();
            if (!s) return reader.Expected("a text", in);
            out = *s;
            return true;
        } else if constexpr (IsVector<T>::value) {
            const auto* array = in.get_ptr<const nlohmann::json::array_t*>();
            if (!array) return reader.Expected("an array", in);
            out.clear();
            out.reserve(array->size());
            for (std::size_t k = 0; k < array->size(); ++k) {
                typename T::value_type item{};
                if (!ReadValue((*array)[k], item, reader)) {
                    reader.EnterIndex(k);
                    return false;
                }
                out.push_back(std::move(item));
            }
            return true;
        } else if constexpr (HasWire<T>) {
            return ReadRecord(in, out, reader);
        } else {
            static_assert(sizeof(T) == 0, "unsupported wire member type");
        }
    }
}

template <class R>
bool ReadRecord(const nlohmann::json& in, R& record, Reader& reader) {
    CheckRecord<R>();
    const auto* object = in.get_ptr<const nlohmann::json::object_t*>();
    if (!object) return reader.Expected("an object", in);
    constexpr auto& names = kNames<R>;
    auto members = record.WireTie();
    std::size_t found = 0;
    bool ok = [&]<std::size_t... I>(std::index_sequence<I...>) {
        auto one = [&](std::string_view name, auto& member) {
            auto it = object->find(name);
            if (it == object->end()) return true;
            ++found;
            if (ReadValue(it->second, member, reader)) return true;
            reader.Enter(name);
            return false;
        };
        return (one(names[I], std::get<I>(members)) && ...);
    }(std::make_index_sequence<kMemberCount<R>>{});
    if (!ok) return false;
    if (found != object->size() && reader.strict()) {
        for (const auto& [key, value] : *object) {
            bool declared = false;
            for (std::string_view name : names) declared = declared || name == key;
            if (!declared) {
                reader.Enter(key);
                return reader.Fail("not a declared member");
            }
        }
    }
    return true;
}

template <class R>
Result<R> ParseRecord(const nlohmann::json& tree, Mode mode) {
    CheckRecord<R>();
    R record{};
    Reader reader{mode, {}, {}};
    if (!ReadRecord(tree, record, reader)) return Error{reader.Message(R::WireName())};
    return record;
}

template <class R>
Result<R> ParseRecordLine(std::string_view line, Mode mode) {
    auto tree = wire::ParseTree(line);
    if (!tree) return Error{std::string(R::WireName()) + ": " + tree.error()};
    return ParseRecord<R>(tree.value(), mode);
}

}  // namespace detail

// The record as its line form, without and with the closing "\r\n".
template <class R>
std::string Write(const R& record) {
    std::string out;
    out.reserve(64 + 16 * detail::kMemberCount<R>);
    detail::WriteRecord(out, record);
    return out;
}

template <class R>
std::string Line(const R& record) {
    std::string out = Write(record);
    out += "\r\n";
    return out;
}

// Strict: exact names, every present member declared, exact JSON types, ints within range.
template <class R>
Result<R> Parse(std::string_view line) {
    return detail::ParseRecordLine<R>(line, detail::Mode::Strict);
}

template <class R, std::same_as<nlohmann::json> Tree>
Result<R> Parse(const Tree& tree) {
    return detail::ParseRecord<R>(tree, detail::Mode::Strict);
}

// Lenient, for servlet answers and outside APIs: undeclared members are skipped,
// numbers go into any member type they fit exactly (3.0 into an int), and null
// leaves a member that cannot hold null at its default.
template <class R>
Result<R> ParseLenient(std::string_view line) {
    return detail::ParseRecordLine<R>(line, detail::Mode::Lenient);
}

template <class R, std::same_as<nlohmann::json> Tree>
Result<R> ParseLenient(const Tree& tree) {
    return detail::ParseRecord<R>(tree, detail::Mode::Lenient);
}

// Lenient, for servlet answers that are a JSON array of `R` objects; a body
// that is not an array, or an element that does not fit, is an error naming it.
template <class R>
Result<std::vector<R>> ParseLenientArray(std::string_view body) {
    auto tree = ParseTree(body);
    if (!tree) return Error{std::string(R::WireName()) + " rows: " + tree.error()};
    const auto* array = tree.value().template get_ptr<const nlohmann::json::array_t*>();
    if (!array) return Error{std::string(R::WireName()) + " rows: the answer is not an array"};
    std::vector<R> rows;
    rows.reserve(array->size());
    for (std::size_t k = 0; k < array->size(); ++k) {
        auto row = ParseLenient<R>((*array)[k]);
        if (!row) return Error{"row " + std::to_string(k) + ": " + row.error()};
        rows.push_back(std::move(row).value());
    }
    return rows;
}

}  // namespace mj::wire
