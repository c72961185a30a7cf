// json.h - the JSON the language server reads and writes: a small value type, a reader
// that refuses what it cannot hold (bad syntax, nesting past a limit) instead of
// crashing, and a writer whose strings are always valid UTF-8 JSON.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::probe::lsp {

class Json {
 public:
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };
  using Array = std::vector<Json>;
  using Object = std::map<std::string, Json>;

  Json() = default;
  Json(std::nullptr_t) {}
  Json(bool value) : kind_(Kind::kBool), bool_(value) {}
  Json(int value) : Json(static_cast<int64_t>(value)) {}
  Json(int64_t value) : kind_(Kind::kNumber), number_(std::to_string(value)) {}
  Json(uint64_t value) : kind_(Kind::kNumber), number_(std::to_string(value)) {}
  Json(const char *value) : kind_(Kind::kString), string_(value) {}
  Json(std::string value) : kind_(Kind::kString), string_(std::move(value)) {}
  Json(Array value) : kind_(Kind::kArray), array_(std::move(value)) {}
  Json(Object value) : kind_(Kind::kObject), object_(std::move(value)) {}
  // A number as written, kept so that a request's id goes back exactly as it came.
  static Json Number(std::string text) {
    Json json;
    json.kind_ = Kind::kNumber;
    json.number_ = std::move(text);
    return json;
  }

  Kind kind() const { return kind_; }
  bool IsNull() const { return kind_ == Kind::kNull; }
  bool IsString() const { return kind_ == Kind::kString; }
  bool IsNumber() const { return kind_ == Kind::kNumber; }
  bool IsObject() const { return kind_ == Kind::kObject; }
  bool IsArray() const { return kind_ == Kind::kArray; }

  // Members of an object, or a null for anything missing or of another kind, so that a
  // message's nested fields can be read without a check at every step.
  const Json &operator[](const std::string &key) const;
  const Array &Items() const;          // empty unless an array
  const Object &Members() const;       // empty unless an object
  const std::string &String() const;   // empty unless a string
  bool Bool() const { return kind_ == Kind::kBool && bool_; }
  // A whole number that fits, or nothing (a fraction, an exponent, out of range).
  std::optional<int64_t> Integer() const;
  const std::string &NumberText() const { return number_; }

  Json &Set(const std::string &key, Json value);  // makes this an object if null
  Json &Push(Json value);                          // makes this an array if null

  std::string Write() const;
  void WriteTo(std::string &out) const;

 private:
  Kind kind_ = Kind::kNull;
  bool bool_ = false;
  std::string number_;
  std::string string_;
  Array array_;
  Object object_;
};

// Parses a whole text; nothing (with *error) on bad syntax, trailing text or nesting
// deeper than kMaxDepth. Strings come out as valid UTF-8: an escaped lone surrogate and
// bytes that are not UTF-8 become U+FFFD.
inline constexpr size_t kMaxJsonDepth = 256;
std::optional<Json> ParseJson(std::string_view text, std::string *error);

// A string as a JSON string literal, quotes included.
void WriteJsonString(std::string &out, std::string_view text);

}  // namespace quorvel::probe::lsp
