// json.cpp - reading and writing the server's JSON.
#include "lsp/json.h"

#include <cerrno>
#include <cstdlib>

#include "lsp/utf8_sequence.h"
#include "text/cp932_to_utf8.h"

namespace quorvel::probe::lsp {
namespace {

const Json &NullJson() {
  static const Json null;
  return null;
}

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  std::optional<Json> Document(std::string *error) {
    Json value;
    SkipSpace();
    if (!Value(&value, 0)) return Fail(error);
    SkipSpace();
    if (pos_ != text_.size()) {
      why_ = "text after the value";
      return Fail(error);
    }
    return value;
  }

 private:
  std::optional<Json> Fail(std::string *error) {
    if (error) *error = why_ + " at byte " + std::to_string(pos_);
    return std::nullopt;
  }
  bool Bad(const char *why) {
    why_ = why;
    return false;
  }
  void SkipSpace() {
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r')) {
      ++pos_;
    }
  }
  bool Literal(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) return Bad("unknown literal");
    pos_ += word.size();
    return true;
  }

  bool Value(Json *out, size_t depth) {
    if (depth >= kMaxJsonDepth) return Bad("nested too deep");
    if (pos_ >= text_.size()) return Bad("unexpected end");
    switch (text_[pos_]) {
      case '{': return ObjectValue(out, depth);
      case '[': return ArrayValue(out, depth);
      case '"': {
        std::string text;
        if (!StringValue(&text)) return false;
        *out = Json(std::move(text));
        return true;
      }
      case 't': *out = Json(true); return Literal("true");
      case 'f': *out = Json(false); return Literal("false");
      case 'n': *out = Json(); return Literal("null");
      default: return NumberValue(out);
    }
  }

  bool ObjectValue(Json *out, size_t depth) {
    ++pos_;
    Json::Object object;
    SkipSpace();
    if (pos_ < text_.size() && text_[pos_] == '}') {
      ++pos_;
      *out = Json(std::move(object));
      return true;
    }
    for (;;) {
      SkipSpace();
      if (pos_ >= text_.size() || text_[pos_] != '"') return Bad("expected a member name");
      std::string key;
      if (!StringValue(&key)) return false;
      SkipSpace();
      if (pos_ >= text_.size() || text_[pos_] != ':') return Bad("expected ':'");
      ++pos_;
      SkipSpace();
      Json value;
      if (!Value(&value, depth + 1)) return false;
      object[std::move(key)] = std::move(value);  // the last of a repeated name wins
      SkipSpace();
      if (pos_ < text_.size() && text_[pos_] == ',') {
        ++pos_;
        continue;
      }
      if (pos_ < text_.size() && text_[pos_] == '}') {
        ++pos_;
        *out = Json(std::move(object));
        return true;
      }
      return Bad("expected ',' or '}'");
    }
  }

  bool ArrayValue(Json *out, size_t depth) {
    ++pos_;
    Json::Array array;
    SkipSpace();
    if (pos_ < text_.size() && text_[pos_] == ']') {
      ++pos_;
      *out = Json(std::move(array));
      return true;
    }
    for (;;) {
      SkipSpace();
      Json value;
      if (!Value(&value, depth + 1)) return false;
      array.push_back(std::move(value));
      SkipSpace();
      if (pos_ < text_.size() && text_[pos_] == ',') {
        ++pos_;
        continue;
      }
      if (pos_ < text_.size() && text_[pos_] == ']') {
        ++pos_;
        *out = Json(std::move(array));
        return true;
      }
      return Bad("expected ',' or ']'");
    }
  }

  bool Hex4(uint32_t *unit) {
    if (pos_ + 4 > text_.size()) return Bad("short \\u escape");
    uint32_t value = 0;
    for (size_t k = 0; k < 4; ++k) {
      const char c = text_[pos_ + k];
      value <<= 4;
      if (c >= '0' && c <= '9') value |= static_cast<uint32_t>(c - '0');
      else if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f') value |= static_cast<uint32_t>((c | 0x20) - 'a' + 10);
      else return Bad("bad \\u escape");
    }
    pos_ += 4;
    *unit = value;
    return true;
  }

  bool StringValue(std::string *out) {
    ++pos_;  // the opening quote
    for (;;) {
      // A run of plain bytes at once: a document's text is most of what arrives.
      const size_t start = pos_;
      while (pos_ < text_.size()) {
        const unsigned char c = static_cast<unsigned char>(text_[pos_]);
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
        ++pos_;
      }
      out->append(text_.data() + start, pos_ - start);
      if (pos_ >= text_.size()) return Bad("unterminated string");
      const unsigned char c = static_cast<unsigned char>(text_[pos_]);
      if (c == '"') {
        ++pos_;
        return true;
      }
      if (c < 0x20) return Bad("control character in a string");
      if (c >= 0x80) {
        const size_t length = Utf8SequenceAt(text_, pos_);
        if (length == 0) {
          AppendUtf8(*out, 0xFFFD);
          ++pos_;
        } else {
          out->append(text_.data() + pos_, length);
          pos_ += length;
        }
        continue;
      }
      // A backslash.
      if (++pos_ >= text_.size()) return Bad("unterminated string");
      const char e = text_[pos_++];
      switch (e) {
        case '"': out->push_back('"'); break;
        case '\\': out->push_back('\\'); break;
        case '/': out->push_back('/'); break;
        case 'b': out->push_back('\b'); break;
        case 'f': out->push_back('\f'); break;
        case 'n': out->push_back('\n'); break;
        case 'r': out->push_back('\r'); break;
        case 't': out->push_back('\t'); break;
        case 'u': {
          uint32_t unit;
          if (!Hex4(&unit)) return false;
          char32_t code = unit;
          if (unit >= 0xD800 && unit <= 0xDBFF && text_.substr(pos_, 2) == "\\u") {
            const size_t back = pos_;
            pos_ += 2;
            uint32_t low;
            if (!Hex4(&low)) return false;
            if (low >= 0xDC00 && low <= 0xDFFF) {
              code = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            } else {
              pos_ = back;  // a lone high surrogate; the next escape is read on its own
              code = 0xFFFD;
            }
          } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            code = 0xFFFD;
          }
          AppendUtf8(*out, code);
          break;
        }
        default: return Bad("bad escape");
      }
    }
  }

  bool NumberValue(Json *out) {
    const size_t start = pos_;
    if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
    const auto digits = [&] {
      const size_t from = pos_;
      while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
      return pos_ - from;
    };
    const size_t intStart = pos_;
    const size_t intDigits = digits();
    if (intDigits == 0) return Bad("unexpected character");
    if (intDigits > 1 && text_[intStart] == '0') return Bad("leading zero");
    if (pos_ < text_.size() && text_[pos_] == '.') {
      ++pos_;
      if (digits() == 0) return Bad("bad fraction");
    }
    if (pos_ < text_.size() && (text_[pos_] | 0x20) == 'e') {
      ++pos_;
      if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
      if (digits() == 0) return Bad("bad exponent");
    }
    *out = Json::Number(std::string(text_.substr(start, pos_ - start)));
    return true;
  }

  std::string_view text_;
  size_t pos_ = 0;
  std::string why_ = "bad JSON";
};

}  // namespace

const Json &Json::operator[](const std::string &key) const {
  if (kind_ != Kind::kObject) return NullJson();
  const auto found = object_.find(key);
  return found == object_.end() ? NullJson() : found->second;
}

const Json::Array &Json::Items() const {
  static const Array empty;
  return kind_ == Kind::kArray ? array_ : empty;
}

const Json::Object &Json::Members() const {
  static const Object empty;
  return kind_ == Kind::kObject ? object_ : empty;
}

const std::string &Json::String() const {
  static const std::string empty;
  return kind_ == Kind::kString ? string_ : empty;
}

std::optional<int64_t> Json::Integer() const {
  if (kind_ != Kind::kNumber || number_.empty()) return std::nullopt;
  if (number_.find_first_of(".eE") != std::string::npos) return std::nullopt;
  errno = 0;
  char *end = nullptr;
  const long long value = std::strtoll(number_.c_str(), &end, 10);
  if (errno != 0 || *end != '\0') return std::nullopt;
  return static_cast<int64_t>(value);
}

Json &Json::Set(const std::string &key, Json value) {
  if (kind_ == Kind::kNull) kind_ = Kind::kObject;
  object_[key] = std::move(value);
  return *this;
}

Json &Json::Push(Json value) {
  if (kind_ == Kind::kNull) kind_ = Kind::kArray;
  array_.push_back(std::move(value));
  return *this;
}

void WriteJsonString(std::string &out, std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  out.push_back('"');
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const size_t length = Utf8SequenceAt(text, i);
      if (length == 0) {
        out += "\xEF\xBF\xBD";
        ++i;
      } else {
        out.append(text.data() + i, length);
        i += length;
      }
      continue;
    }
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          out += "\\u00";
          out.push_back(kHex[c >> 4]);
          out.push_back(kHex[c & 15]);
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
    ++i;
  }
  out.push_back('"');
}

void Json::WriteTo(std::string &out) const {
  switch (kind_) {
    case Kind::kNull: out += "null"; break;
    case Kind::kBool: out += bool_ ? "true" : "false"; break;
    case Kind::kNumber: out += number_; break;
    case Kind::kString: WriteJsonString(out, string_); break;
    case Kind::kArray: {
      out.push_back('[');
      bool first = true;
      for (const Json &item : array_) {
        if (!first) out.push_back(',');
        first = false;
        item.WriteTo(out);
      }
      out.push_back(']');
      break;
    }
    case Kind::kObject: {
      out.push_back('{');
      bool first = true;
      for (const auto &[key, value] : object_) {
        if (!first) out.push_back(',');
        first = false;
        WriteJsonString(out, key);
        out.push_back(':');
        value.WriteTo(out);
      }
      out.push_back('}');
      break;
    }
  }
}

std::string Json::Write() const {
  std::string out;
  WriteTo(out);
  return out;
}

std::optional<Json> ParseJson(std::string_view text, std::string *error) { return Reader(text).Document(error); }

}  // namespace quorvel::probe::lsp
