#pragma once
// A JSON document held in a few flat blocks: what the preference records read from and write to.
//
// The preference files are large (a profile per program, every button of every model) and are
// read and written on every change, so neither reading nor writing builds the JSON library's
// tree of individually allocated nodes. Reading accepts exactly what nlohmann-json's strict
// parser accepts (a UTF-8 byte-order mark, nothing but white space after the value up to the end
// or a NUL byte, valid UTF-8, finite numbers) and keeps its number kinds: a negative integer is
// signed, a non-negative one unsigned, one too large for 64 bits a float. Writing gives the bytes
// of nlohmann-json's dump of the same value: members in ascending byte order of their names, text
// kept as UTF-8, and invalid UTF-8 replaced. Parsing never recurses, so no nesting depth of
// outside input can exhaust the stack; converting and writing recurse, and are meant for the
// preference documents' few levels.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class JsonTree {
public:
    enum class Type : std::uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };
    using Index = std::uint32_t;
    static constexpr Index kNone = 0xFFFFFFFFu;

    JsonTree() = default;

    // The whole text as one value; nullopt for anything nlohmann-json's strict parser refuses.
    static std::optional<JsonTree> parse(std::string_view text);
    // A copy of a value of the JSON library.
    static JsonTree fromJson(const nlohmann::json& value);

    // The root: the parsed value, or the first node made.
    Index root() const { return nodes_.empty() ? kNone : 0; }

    // --- Reading ------------------------------------------------------------------------------
    Type type(Index node) const { return nodes_[node].type; }
    bool boolean(Index node) const { return nodes_[node].number.boolean; }
    std::int64_t integer(Index node) const { return nodes_[node].number.integer; }
    std::uint64_t unsignedInteger(Index node) const { return nodes_[node].number.unsignedInteger; }
    double floating(Index node) const { return nodes_[node].number.floating; }
    std::string_view string(Index node) const { return text(nodes_[node].value); }
    // The member's name, for a member of an object.
    std::string_view name(Index node) const { return text(nodes_[node].name); }
    // Members of an object and elements of an array, in their order: firstChild, then next.
    Index firstChild(Index node) const { return nodes_[node].firstChild; }
    Index next(Index node) const { return nodes_[node].next; }
    // The member of that name (the last one, when a parsed object repeats a name); kNone when
    // `object` is not an object or has no such member.
    Index member(Index object, std::string_view name) const;
    // A copy as a value of the JSON library.
    nlohmann::json toJson(Index node) const;

    // --- Building -----------------------------------------------------------------------------
    // Room for that many nodes and characters of text, so that building does not reallocate.
    void reserve(std::size_t nodes, std::size_t characters);
    std::size_t nodeCount() const { return nodes_.size(); }
    std::size_t characterCount() const { return chars_.size(); }
    // New values, not yet placed anywhere.
    Index makeObject() { return make(Type::Object); }
    Index makeArray() { return make(Type::Array); }
    Index makeString(std::string_view value);
    Index makeBoolean(bool value);
    Index makeInteger(std::int64_t value);
    Index makeUnsigned(std::uint64_t value);
    // Places `value` in `object` under `name`, replacing a member of that name.
    void setMember(Index object, std::string_view name, Index value);
    // Places `value` in `object` under `name`, which the object does not have yet.
    void addMember(Index object, std::string_view name, Index value);
    // Appends `value` to `array`.
    void append(Index array, Index value);

    // --- Writing ------------------------------------------------------------------------------
    // Appends the text of `node`: compact for indent < 0, else pretty with that many spaces per
    // level and `lineEnd` between lines.
    void write(Index node, std::string& out, int indent, std::string_view lineEnd = "\n") const;

private:
    struct Span {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };
    struct Node {
        Type type = Type::Null;
        Span name;
        Span value; // text of a string
        Index firstChild = kNone;
        Index lastChild = kNone;
        Index next = kNone;
        union {
            bool boolean;
            std::int64_t integer;
            std::uint64_t unsignedInteger;
            double floating;
        } number{};
    };
    class Parser;
    class Writer;

    Index make(Type type);
    Span store(std::string_view text);
    std::string_view text(Span span) const { return std::string_view(chars_).substr(span.offset, span.length); }
    void link(Index parent, Index child);
    Index copyFrom(const nlohmann::json& value);

    std::vector<Node> nodes_;
    std::string chars_; // the text of every name and string
};
