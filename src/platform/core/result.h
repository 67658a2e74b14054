// Result<T>: a value or an error text, for calls that can fail (files, sockets, HTTP).
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace mj {

struct Error {
    std::string message;
};

template <class T>
class [[nodiscard]] Result {
public:
    // Both constructors are implicit, so a function can end with `return value;` or `return
    // Error{...};`.
    Result(T value) : v_(std::move(value)) {}
    Result(Error e) : v_(std::move(e)) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }
    // Throws std::bad_variant_access on a failed result, so check ok() first; error() throws
    // likewise on a success.
    T& value() & { return std::get<0>(v_); }
    const T& value() const& { return std::get<0>(v_); }
    T&& value() && { return std::get<0>(std::move(v_)); }
    T value_or(T fallback) const { return ok() ? std::get<0>(v_) : std::move(fallback); }
    const std::string& error() const { return std::get<1>(v_).message; }

private:
    std::variant<T, Error> v_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    // Unlike the general template, this one stores the text beside a flag, so error() on a success
    // returns an empty string and doesn't throw.
    Result(Error e) : ok_(false), error_(std::move(e.message)) {}

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    const std::string& error() const { return error_; }

private:
    bool ok_ = true;
    std::string error_;
};

using Status = Result<void>;

}  // namespace mj
