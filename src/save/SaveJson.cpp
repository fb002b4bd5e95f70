/*
 * Turns a save record into JSON text and back, with both directions walking the field table in
 * SaveRecordSchema. Dump visits the record and lets a Writer append each member to one string.
 * Parse rewrites negative zeros, hands the text to the JSON library, picks the record type from
 * its "kind" and fills it through a Reader. The Reader remembers the names it looked up, so
 * unknown keys can be told only after the members are read. Bad input travels as an exception and
 * leaves Parse as a Failure.
 */
#include "save/SaveJson.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/core/BitCast.h"
#include "save/FloatText.h"
#include "save/SaveRecordSchema.h"

using SerializableTypes::SColor;
using SerializableTypes::SVector2;
using SerializableTypes::SVector3;

namespace {

// Floats go straight from text to float, never through double, so every float text reads
// back as the float it was written from.
using FloatJson = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

// The one NaN pattern written as plain "NaN" and restored from it; a NaN with other bits carries
// them in hex, so its sign and payload survive.
constexpr uint32_t kQuietNan = 0x7fc00000;

std::string FloatJsonText(float f) {
  if (std::isnan(f)) {
    const uint32_t bits = platform::BitCast<uint32_t>(f);
    if (bits == kQuietNan) return "\"NaN\"";
    // The text takes 16 characters with its quotes and 17 with the terminator. Without quotes it
    // is the 14 characters that Reader::Float checks for.
    char buf[24];
    std::snprintf(buf, sizeof buf, "\"NaN:0x%08x\"", bits);
    return buf;
  }
  if (std::isinf(f)) return f < 0 ? "\"-Infinity\"" : "\"Infinity\"";
  return FloatText::Format(f);
}

// Writes members in order, in the layout of the sample files.
class Writer {
 public:
  // No comma follows the kind: Key puts one before each later member, so none is left trailing.
  // Names go in unescaped, so the schema must keep to plain identifiers.
  explicit Writer(std::string_view kind) { out_ = "{\n  \"kind\": \"" + std::string(kind) + "\""; }
  void Int(std::string_view name, int32_t v) { Key(name) += std::to_string(v); }
  void Bool(std::string_view name, bool v) { Key(name) += v ? "true" : "false"; }
  void Ints(std::string_view name, const std::vector<int32_t>& v) {
    std::string& out = Key(name);
    out += '[';
    for (size_t i = 0; i < v.size(); ++i) {
      if (i) out += ',';
      out += std::to_string(v[i]);
    }
    out += ']';
  }
  template <class T>
  void Structs(std::string_view name, const std::vector<T>& v) {
    std::string& out = Key(name);
    out += '[';
    for (size_t i = 0; i < v.size(); ++i) {
      if (i) out += ',';
      out += '[';
      const auto floats = Floats(v[i]);
      for (size_t k = 0; k < floats.size(); ++k) {
        if (k) out += ',';
        out += FloatJsonText(floats[k]);
      }
      out += ']';
    }
    out += ']';
  }
  // Moves the buffer out, so this must be the last call on a Writer.
  std::string Finish() { return std::move(out_) + "\n}\n"; }

 private:
  std::string out_;
  // Returns the buffer itself, so the caller must append the member's value before the next Key
  // call.
  std::string& Key(std::string_view name) {
    out_ += ",\n  \"";
    out_ += name;
    out_ += "\": ";
    return out_;
  }
  static std::vector<float> Floats(const SVector3& v) { return {v.x, v.y, v.z}; }
  static std::vector<float> Floats(const SVector2& v) { return {v.x, v.y}; }
  static std::vector<float> Floats(const SColor& c) { return {c.r, c.g, c.b, c.a}; }
};

// The first three lambdas match their member kinds exactly and win over the generic one, which is
// left with the struct lists. A new kind of list in SaveMember would land there too and needs a
// Floats overload to compile.
template <class T>
std::string Dump(const T& r) {
  Writer w(SaveRecordSchema<T>::kKind);
  for (const SaveField<T>& field : SaveRecordSchema<T>::kFields) {
    std::visit(Overload{
                   [&](int32_t T::*m) { w.Int(field.name, r.*m); },
                   [&](bool T::*m) { w.Bool(field.name, r.*m); },
                   [&](std::vector<int32_t> T::*m) { w.Ints(field.name, r.*m); },
                   [&](auto m) { w.Structs(field.name, r.*m); },
               },
               field.member);
  }
  return w.Finish();
}

// Not derived from std::exception, so Parse can tell a record of the wrong shape from text the
// JSON library rejected, and passes this message on without the "not valid JSON" prefix.
struct JsonFailure {
  std::string message;
};
[[noreturn]] void Fail(std::string message) { throw JsonFailure{std::move(message)}; }

// A lone "-0" is an integer to the JSON parser, which would lose its sign; as "-0.0" it
// is the negative-zero float it stands for.
std::string KeepNegativeZero(std::string_view text) {
  // For example, [-0,-0.5,"-0"] becomes [-0.0,-0.5,"-0"]. The minus is already copied when the
  // test runs, so only "0.0" is added and the input's own 0 is skipped.
  std::string out;
  out.reserve(text.size() + 16);
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    out += c;
    if (inString) {
      // The character after a backslash is copied unexamined, so an escaped quote does not end the
      // string.
      if (c == '\\' && i + 1 < text.size()) {
        out += text[++i];
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '-' && i + 1 < text.size() && text[i + 1] == '0') {
      // The end of the text counts as a space. A digit, point or exponent means a longer number,
      // which is left alone: -0.5 is a float already, and -01 stays for the parser to reject.
      const char after = i + 2 < text.size() ? text[i + 2] : ' ';
      if (!(after >= '0' && after <= '9') && after != '.' && after != 'e' && after != 'E') {
        out += "0.0";
        ++i;
      }
    }
  }
  return out;
}

class Reader {
 public:
  explicit Reader(const FloatJson& json) : json_(json) {}

  int32_t Int(std::string_view name) {
    const FloatJson& v = At(name);
    // The library holds parsed non-negative integers as unsigned, and is_number_integer is true
    // for them too, so unsigned is tested first. 2147483648 enters this branch, misses the limit
    // and drops to Fail, as does a float such as 3.0.
    if (v.is_number_unsigned()) {
      if (v.get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max())) return int32_t(v.get<uint64_t>());
    } else if (v.is_number_integer()) {
      const int64_t n = v.get<int64_t>();
      if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max()) return int32_t(n);
    }
    Fail("member " + std::string(name) + " must be a 32-bit integer");
  }

  bool Bool(std::string_view name) {
    const FloatJson& v = At(name);
    if (!v.is_boolean()) Fail("member " + std::string(name) + " must be true or false");
    return v.get<bool>();
  }

  std::vector<int32_t> Ints(std::string_view name) {
    const FloatJson& v = At(name);
    if (!v.is_array()) Fail("member " + std::string(name) + " must be an array of integers");
    std::vector<int32_t> out;
    out.reserve(v.size());
    for (const FloatJson& e : v) {
      // Same limits as Int. Unsigned values are compared as such because get<int64_t> would turn
      // 18446744073709551615 into -1, which passes the range test.
      if (!e.is_number_integer() || (e.is_number_unsigned() && e.get<uint64_t>() > uint64_t(std::numeric_limits<int32_t>::max())) ||
          (!e.is_number_unsigned() && (e.get<int64_t>() < std::numeric_limits<int32_t>::min() || e.get<int64_t>() > std::numeric_limits<int32_t>::max()))) {
        Fail("element " + std::to_string(out.size()) + " of " + std::string(name) + " must be a 32-bit integer");
      }
      out.push_back(e.is_number_unsigned() ? int32_t(e.get<uint64_t>()) : int32_t(e.get<int64_t>()));
    }
    return out;
  }

  template <class T, size_t N>
  std::vector<T> Structs(std::string_view name) {
    const FloatJson& v = At(name);
    if (!v.is_array()) Fail("member " + std::string(name) + " must be an array");
    std::vector<T> out;
    out.reserve(v.size());
    for (const FloatJson& e : v) {
      const std::string where = "element " + std::to_string(out.size()) + " of " + std::string(name);
      if (!e.is_array() || e.size() != N) Fail(where + " must be an array of " + std::to_string(N) + " numbers");
      float f[N];
      for (size_t k = 0; k < N; ++k) f[k] = Float(e[k], where);
      // Branches for other sizes are discarded, so T needs only a constructor taking N floats, in
      // the order Writer::Floats lists them. An N other than 2 or 3 is taken as 4.
      if constexpr (N == 2) {
        out.emplace_back(f[0], f[1]);
      } else if constexpr (N == 3) {
        out.emplace_back(f[0], f[1], f[2]);
      } else {
        out.emplace_back(f[0], f[1], f[2], f[3]);
      }
    }
    return out;
  }

  // Every key of the object must have been read, or be a "__capacity" note.
  void ExpectNoOthers() {
    // Call this only after the members went through At; a key not yet looked up counts as unknown.
    // "kind" is exempt by name because ParseRecord finds it without At.
    for (auto it = json_.begin(); it != json_.end(); ++it) {
      const std::string& key = it.key();
      if (key == "kind" || read_.count(key)) continue;
      // The suffix is 10 characters long and something must precede it: "positions__capacity"
      // passes, a bare "__capacity" is refused.
      if (key.size() > 10 && key.compare(key.size() - 10, 10, "__capacity") == 0) continue;
      Fail("unknown member " + key);
    }
  }

 private:
  const FloatJson& json_;
  std::map<std::string, bool, std::less<>> read_;

  const FloatJson& At(std::string_view name) {
    auto it = json_.find(std::string(name));
    if (it == json_.end()) Fail("member " + std::string(name) + " is missing");
    read_.emplace(std::string(name), true);
    return *it;
  }

  static float Float(const FloatJson& v, const std::string& where) {
    if (v.is_number_float()) return v.get<float>();  // the parser rejects numbers out of float range
    // A whole number such as 3 arrives as an integer and is accepted as 3.0.
    if (v.is_number_unsigned()) return static_cast<float>(v.get<uint64_t>());
    if (v.is_number_integer()) return static_cast<float>(v.get<int64_t>());
    if (v.is_string()) {
      const std::string& s = v.get_ref<const std::string&>();
      if (s == "NaN") return platform::BitCast<float>(kQuietNan);
      if (s == "Infinity") return std::numeric_limits<float>::infinity();
      if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
      unsigned bits = 0;
      int used = 0;
      // Both length tests together require the whole string to be consumed. The isnan test refuses
      // bits that are an ordinary number, such as 0x3f800000, which is 1.0.
      if (s.size() == 14 && std::sscanf(s.c_str(), "NaN:0x%8x%n", &bits, &used) == 1 && used == 14 &&
          std::isnan(platform::BitCast<float>(uint32_t(bits)))) {
        return platform::BitCast<float>(uint32_t(bits));
      }
    }
    Fail(where + " must hold numbers");
  }
};

template <class T>
T ParseMembers(Reader& reader) {
  T r;
  for (const SaveField<T>& field : SaveRecordSchema<T>::kFields) {
    std::visit(Overload{
                   [&](int32_t T::*m) { r.*m = reader.Int(field.name); },
                   [&](bool T::*m) { r.*m = reader.Bool(field.name); },
                   [&](std::vector<int32_t> T::*m) { r.*m = reader.Ints(field.name); },
                   [&](auto m) {
                     using E = typename std::remove_reference_t<decltype(r.*m)>::value_type;
                     // The element size is derived from the struct's size, so E must hold floats
                     // and nothing else: three floats give 12 / 4 = 3.
                     r.*m = reader.template Structs<E, sizeof(E) / sizeof(float)>(field.name);
                   },
               },
               field.member);
  }
  return r;
}

// The record type whose kind the text names, or none.
template <size_t I = 0>
bool ParseKind(std::string_view kind, Reader& reader, SaveRecord& out) {
  // The recursion tries each variant alternative in turn and ends here when no kind matched. A
  // type added to SaveRecord is picked up without a change here.
  if constexpr (I == std::variant_size_v<SaveRecord>) {
    return false;
  } else {
    using T = std::variant_alternative_t<I, SaveRecord>;
    if (kind == SaveRecordSchema<T>::kKind) {
      out = ParseMembers<T>(reader);
      return true;
    }
    return ParseKind<I + 1>(kind, reader, out);
  }
}

SaveRecord ParseRecord(const FloatJson& json) {
  if (!json.is_object()) Fail("a save record must be a JSON object");
  auto kind = json.find("kind");
  if (kind == json.end() || !kind->is_string()) Fail("the object has no \"kind\"");
  const std::string& k = kind->get_ref<const std::string&>();
  Reader r(json);
  SaveRecord out;
  if (!ParseKind(k, r, out)) Fail("unknown kind \"" + k + "\" (expected player, ui, collection or zones)");
  r.ExpectNoOthers();
  return out;
}

}  // namespace

std::string_view SaveJson::Kind(const SaveRecord& record) {
  return std::visit([](const auto& r) { return SaveRecordSchema<std::decay_t<decltype(r)>>::kKind; }, record);
}

std::string SaveJson::Dump(const SaveRecord& record) {
  // The leading :: selects the template above. A plain Dump would find this member, convert r back
  // to a SaveRecord and recurse without end.
  return std::visit([](const auto& r) { return ::Dump(r); }, record);
}

// The whole text must parse and every member must fit before a record is returned, so a failure
// never yields a partly filled one. The schema's Check is not called here.
platform::Result<SaveRecord> SaveJson::Parse(std::string_view text) {
  try {
    const FloatJson json = FloatJson::parse(KeepNegativeZero(text));
    return ParseRecord(json);
  } catch (const JsonFailure& f) {
    return platform::Failure{f.message};
  } catch (const std::exception& e) {
    return platform::Failure{std::string("not valid JSON: ") + e.what()};
  }
}
