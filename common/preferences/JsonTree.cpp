/*
 * Implements a flat JSON tree: every value is a node in one vector, linked by first-child,
 * last-child and next-sibling indexes, and all names and string text live in one character buffer
 * addressed by offset and length. Parse fills it with an iterative parser that keeps an explicit
 * stack of open containers; make, store, link and the member functions build and edit it; Writer
 * prints it with sorted, de-duplicated member names. Conversions link it to the JSON library's
 * values, and the library also settles edge cases of floats and invalid UTF-8. Because nodes_ can
 * grow, code holds indexes rather than references across calls that add nodes.
 */
#include "common/preferences/JsonTree.h"

#include "common/util/Utilities.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <deque>
#include <limits>
#include <system_error>

using json = nlohmann::json;

namespace {

// Bytes that pass through strings unchanged both ways: printable ASCII other than the quote and
// the backslash. Every other byte needs an escape or a UTF-8 check.
bool isPlainStringByte(unsigned char c)
{
    return c >= 0x20 && c < 0x80 && c != '"' && c != '\\';
}

template <typename Number>
void appendNumber(std::string& out, Number value)
{
    // 24 bytes hold the longest 64-bit integer text (20 characters), so to_chars cannot run out of
    // room here.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

} // namespace

// ---- Parsing ----------------------------------------------------------------------------------

class JsonTree::Parser {
public:
    Parser(JsonTree& tree, std::string_view text)
        : tree_(tree)
        , p_(reinterpret_cast<const unsigned char*>(text.data()))
        , end_(p_ + text.size())
    {
    }

    // Reads values in document order without recursion: each value gets a node at once, linked
    // under the innermost open container, and a non-empty container is pushed onto open and loops
    // back for its first element. The first node made is thus index 0, the root. Any syntax error
    // returns false at once, and parse discards the partly built tree.
    bool run()
    {
        // A leading 0xEF must begin the three-byte UTF-8 byte order mark, which is skipped; a text
        // starting with 0xEF and anything else fails.
        if (p_ != end_ && *p_ == 0xEF) {
            if (end_ - p_ < 3 || p_[1] != 0xBB || p_[2] != 0xBF)
                return false;
            p_ += 3;
        }
        std::vector<Index> open; // the objects and arrays being read, innermost last
        Span pendingName;
        skipWhiteSpace();
        for (;;) {
            // A value.
            if (p_ == end_)
                return false;
            const Index value = tree_.make(Type::Null);
            // Only a member of an object takes the name read before it; array elements and the
            // root keep none.
            if (!open.empty()) {
                if (tree_.nodes_[open.back()].type == Type::Object)
                    tree_.nodes_[value].name = pendingName;
                tree_.link(open.back(), value);
            }
            bool opened = false;
            switch (*p_) {
            case '{':
            case '[': {
                const bool isObject = *p_ == '{';
                tree_.nodes_[value].type = isObject ? Type::Object : Type::Array;
                ++p_;
                skipWhiteSpace();
                // An empty container closes on the spot and goes straight to the after-value loop,
                // as a scalar would; it is never pushed.
                if (p_ != end_ && *p_ == (isObject ? '}' : ']')) {
                    ++p_;
                    break;
                }
                open.push_back(value);
                // For an object the first member's name and colon are read now, so the next pass
                // of the loop starts at that member's value.
                if (isObject && !memberName(pendingName))
                    return false;
                opened = true;
                break;
            }
            case '"': {
                tree_.nodes_[value].type = Type::String;
                if (!string(tree_.nodes_[value].value))
                    return false;
                break;
            }
            case 't':
                if (!literal("true"))
                    return false;
                tree_.nodes_[value].type = Type::Boolean;
                tree_.nodes_[value].number.boolean = true;
                break;
            case 'f':
                if (!literal("false"))
                    return false;
                tree_.nodes_[value].type = Type::Boolean;
                tree_.nodes_[value].number.boolean = false;
                break;
            case 'n':
                if (!literal("null"))
                    return false;
                break;
            default:
                if (!number(value))
                    return false;
                break;
            }
            // A container just opened has no value to follow yet, so its first element is read
            // next.
            if (opened)
                continue;

            // After a value: the next member or element, or the end of containers.
            for (;;) {
                // Each pass closes at most one container, so "]]}" closes three levels before a
                // comma is sought. After a comma another value must follow (in an object a name
                // first), so [1,] fails when ']' is read as a value.
                skipWhiteSpace();
                if (open.empty())
                    return p_ == end_ || *p_ == '\0'; // the library stops reading at a NUL byte
                if (p_ == end_)
                    return false;
                const bool inObject = tree_.nodes_[open.back()].type == Type::Object;
                if (*p_ == ',') {
                    ++p_;
                    skipWhiteSpace();
                    if (inObject && !memberName(pendingName))
                        return false;
                    break;
                }
                if (*p_ != (inObject ? '}' : ']'))
                    return false;
                ++p_;
                open.pop_back();
            }
        }
    }

private:
    void skipWhiteSpace()
    {
        // Only the four whitespace characters JSON allows; any other stray byte becomes a syntax
        // error.
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'))
            ++p_;
    }

    bool literal(std::string_view word)
    {
        // The word must match exactly; what follows is checked by the after-value loop, so "truex"
        // fails there.
        if (static_cast<std::size_t>(end_ - p_) < word.size()
            || std::memcmp(p_, word.data(), word.size()) != 0)
            return false;
        p_ += word.size();
        return true;
    }

    // A member name and its colon, up to the value.
    bool memberName(Span& name)
    {
        // Leaves p_ on the first byte of the member's value, whitespace after the colon skipped.
        if (p_ == end_ || *p_ != '"' || !string(name))
            return false;
        skipWhiteSpace();
        if (p_ == end_ || *p_ != ':')
            return false;
        ++p_;
        skipWhiteSpace();
        return true;
    }

    bool hex4(std::uint32_t& value)
    {
        if (end_ - p_ < 4)
            return false;
        value = 0;
        for (int i = 0; i < 4; ++i) {
            const unsigned char c = *p_++;
            value <<= 4;
            if (c >= '0' && c <= '9')
                value |= c - '0';
            else if (c >= 'a' && c <= 'f')
                value |= c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                value |= c - 'A' + 10;
            else
                return false;
        }
        return true;
    }

    // A string from its opening quote; its text goes to the tree's characters.
    bool string(Span& span)
    {
        // Steps over the opening quote; the text is appended to chars_, and on success span
        // records its start and length there.
        ++p_;
        std::string& chars = tree_.chars_;
        const std::size_t start = chars.size();
        for (;;) {
            const unsigned char* run = p_;
            while (p_ != end_ && isPlainStringByte(*p_))
                ++p_;
            chars.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p_ - run));
            if (p_ == end_)
                return false;
            const unsigned char c = *p_;
            if (c == '"') {
                ++p_;
                break;
            }
            // An unescaped control byte below 0x20, a raw tab included, is refused inside a
            // string.
            if (c < 0x20)
                return false;
            // A non-ASCII byte must begin a whole sequence as measured by utf8SequenceLength; a
            // length of 0 fails the parse, otherwise the sequence is copied as it is.
            if (c >= 0x80) {
                const std::size_t length = utf8SequenceLength(p_, end_);
                if (length == 0)
                    return false;
                chars.append(reinterpret_cast<const char*>(p_), length);
                p_ += length;
                continue;
            }
            // An escape.
            if (end_ - p_ < 2)
                return false;
            const unsigned char escaped = p_[1];
            p_ += 2;
            switch (escaped) {
            case '"': chars += '"'; break;
            case '\\': chars += '\\'; break;
            case '/': chars += '/'; break;
            case 'b': chars += '\b'; break;
            case 'f': chars += '\f'; break;
            case 'n': chars += '\n'; break;
            case 'r': chars += '\r'; break;
            case 't': chars += '\t'; break;
            case 'u': {
                std::uint32_t codePoint = 0;
                if (!hex4(codePoint))
                    return false;
                // A low surrogate with no high one before it is refused.
                if (codePoint >= 0xDC00 && codePoint <= 0xDFFF)
                    return false;
                if (codePoint >= 0xD800 && codePoint <= 0xDBFF) {
                    std::uint32_t low = 0;
                    if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u')
                        return false;
                    p_ += 2;
                    if (!hex4(low) || low < 0xDC00 || low > 0xDFFF)
                        return false;
                    codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (low - 0xDC00);
                }
                appendUtf8(chars, codePoint);
                break;
            }
            // Any other escaped character, such as \x or \', fails the parse.
            default:
                return false;
            }
        }
        span = Span{static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(chars.size() - start)};
        return true;
    }

    bool digits()
    {
        const unsigned char* start = p_;
        while (p_ != end_ && *p_ >= '0' && *p_ <= '9')
            ++p_;
        return p_ != start;
    }

    bool number(Index node)
    {
        const unsigned char* start = p_;
        const bool negative = *p_ == '-';
        if (negative)
            ++p_;
        // The JSON number grammar: a digit must follow the optional minus, a leading 0 stands
        // alone, a fraction needs a digit after the point and an exponent one after its optional
        // sign. For "01" the number ends after 0 and the 1 then fails the after-value loop.
        if (p_ == end_ || *p_ < '0' || *p_ > '9')
            return false;
        if (*p_ == '0')
            ++p_;
        else
            digits();
        bool integral = true;
        if (p_ != end_ && *p_ == '.') {
            ++p_;
            integral = false;
            if (!digits())
                return false;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            integral = false;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-'))
                ++p_;
            if (!digits())
                return false;
        }
        const char* first = reinterpret_cast<const char*>(start);
        const char* last = reinterpret_cast<const char*>(p_);
        Node& n = tree_.nodes_[node];
        // Without fraction or exponent a number becomes Integer when negative and Unsigned
        // otherwise; one too large for its type, such as 18446744073709551616, falls through to
        // double, and "-0" becomes Integer 0.
        if (integral) {
            if (negative) {
                std::int64_t value = 0;
                if (std::from_chars(first, last, value).ec == std::errc()) {
                    n.type = Type::Integer;
                    n.number.integer = value;
                    return true;
                }
            } else {
                std::uint64_t value = 0;
                if (std::from_chars(first, last, value).ec == std::errc()) {
                    n.type = Type::Unsigned;
                    n.number.unsignedInteger = value;
                    return true;
                }
            }
        }
        double value = 0;
        const auto result = std::from_chars(first, last, value);
        if (result.ec == std::errc::result_out_of_range) {
            // At the edges of the range: let the JSON library decide (it refuses what does not
            // fit, and takes a value that is merely tiny).
            const json exact = json::parse(first, last, nullptr, false);
            if (!exact.is_number_float())
                return false;
            value = exact.get<double>();
        } else if (result.ec != std::errc() || result.ptr != last) {
            return false;
        }
        // No Float node made by parsing holds an infinity.
        if (value == std::numeric_limits<double>::infinity() || value == -std::numeric_limits<double>::infinity())
            return false;
        n.type = Type::Float;
        n.number.floating = value;
        return true;
    }

    JsonTree& tree_;
    const unsigned char* p_;
    const unsigned char* end_;
};

std::optional<JsonTree> JsonTree::parse(std::string_view text)
{
    // Offsets and indexes are 32 bits: a text of 4 GiB or more cannot be held (nor is it a
    // preference file). Below that nothing overflows, as every node and every character of text
    // comes from at least one character of input.
    if (text.size() >= std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    JsonTree tree;
    // Room for a preference file's nodes and text, within reason for any input.
    constexpr std::size_t kMaxReserve = std::size_t{1} << 22;
    // Guesses one node per 24 bytes of text and one text byte per 3, each capped: a 2,400-byte
    // file reserves 101 nodes and 801 characters.
    tree.nodes_.reserve(std::min(text.size() / 24 + 1, kMaxReserve));
    tree.chars_.reserve(std::min(text.size() / 3 + 1, kMaxReserve * 16));
    if (!Parser(tree, text).run())
        return std::nullopt;
    return tree;
}

// ---- Building ---------------------------------------------------------------------------------

void JsonTree::reserve(std::size_t nodes, std::size_t characters)
{
    nodes_.reserve(nodes);
    chars_.reserve(characters);
}

JsonTree::Index JsonTree::make(Type type)
{
    // The node goes at the end, so its index is the old size; earlier indexes stay valid, though
    // references into nodes_ may not.
    nodes_.emplace_back();
    nodes_.back().type = type;
    return static_cast<Index>(nodes_.size() - 1);
}

JsonTree::Span JsonTree::store(std::string_view text)
{
    // Spans are offsets rather than pointers because chars_ may reallocate as text is appended.
    const auto offset = static_cast<std::uint32_t>(chars_.size());
    chars_.append(text);
    return Span{offset, static_cast<std::uint32_t>(text.size())};
}

JsonTree::Index JsonTree::makeString(std::string_view value)
{
    const Span span = store(value);
    const Index node = make(Type::String);
    nodes_[node].value = span;
    return node;
}

JsonTree::Index JsonTree::makeBoolean(bool value)
{
    const Index node = make(Type::Boolean);
    nodes_[node].number.boolean = value;
    return node;
}

JsonTree::Index JsonTree::makeInteger(std::int64_t value)
{
    const Index node = make(Type::Integer);
    nodes_[node].number.integer = value;
    return node;
}

JsonTree::Index JsonTree::makeUnsigned(std::uint64_t value)
{
    const Index node = make(Type::Unsigned);
    nodes_[node].number.unsignedInteger = value;
    return node;
}

void JsonTree::link(Index parent, Index child)
{
    Node& p = nodes_[parent];
    // Appends child after parent's last child in constant time, keeping document order; child's
    // next is left as it is, which is why addMember and append clear it first.
    if (p.lastChild == kNone)
        p.firstChild = child;
    else
        nodes_[p.lastChild].next = child;
    p.lastChild = child;
}

void JsonTree::setMember(Index object, std::string_view name, Index value)
{
    // Unlink a member of that name first.
    Index previous = kNone;
    // Unlinks only the first member of that name, leaving its node and name text in the vectors,
    // unreachable; the new member then goes at the end, so a replaced member moves to the last
    // place. Later duplicates stay linked, but member, toJson and Writer all let the last of a
    // name win, and that is now the new value.
    for (Index child = nodes_[object].firstChild; child != kNone; child = nodes_[child].next) {
        if (text(nodes_[child].name) == name) {
            const Index after = nodes_[child].next;
            if (previous == kNone)
                nodes_[object].firstChild = after;
            else
                nodes_[previous].next = after;
            // Removing the last child moves lastChild back to its predecessor, or to kNone when
            // the list empties.
            if (nodes_[object].lastChild == child)
                nodes_[object].lastChild = previous;
            break;
        }
        previous = child;
    }
    addMember(object, name, value);
}

void JsonTree::addMember(Index object, std::string_view name, Index value)
{
    // No check for a member already of that name (setMember does that), and the name text is
    // stored anew each time.
    nodes_[value].name = store(name);
    nodes_[value].next = kNone;
    link(object, value);
}

void JsonTree::append(Index array, Index value)
{
    nodes_[value].next = kNone;
    link(array, value);
}

JsonTree::Index JsonTree::member(Index object, std::string_view name) const
{
    // A non-object, or kNone, finds nothing; the whole list is scanned so the last member of a
    // repeated name is the one returned.
    if (object == kNone || nodes_[object].type != Type::Object)
        return kNone;
    Index found = kNone;
    for (Index child = nodes_[object].firstChild; child != kNone; child = nodes_[child].next) {
        if (text(nodes_[child].name) == name)
            found = child;
    }
    return found;
}

// ---- Conversions ------------------------------------------------------------------------------

JsonTree JsonTree::fromJson(const json& value)
{
    JsonTree tree;
    tree.copyFrom(value);
    return tree;
}

JsonTree::Index JsonTree::copyFrom(const json& value)
{
    // Copies depth first and returns the new node's index, so on an empty tree, as in fromJson,
    // the root lands at index 0.
    switch (value.type()) {
    case json::value_t::object: {
        const Index node = makeObject();
        for (const auto& [name, member] : value.items())
            setMember(node, name, copyFrom(member));
        return node;
    }
    case json::value_t::array: {
        const Index node = makeArray();
        for (const json& element : value)
            append(node, copyFrom(element));
        return node;
    }
    case json::value_t::string:
        return makeString(value.get_ref<const std::string&>());
    case json::value_t::boolean:
        return makeBoolean(value.get<bool>());
    case json::value_t::number_integer:
        return makeInteger(value.get<std::int64_t>());
    case json::value_t::number_unsigned:
        return makeUnsigned(value.get<std::uint64_t>());
    case json::value_t::number_float: {
        const Index node = make(Type::Float);
        nodes_[node].number.floating = value.get<double>();
        return node;
    }
    // Null and any other library type become Null.
    default:
        return make(Type::Null);
    }
}

// Rebuilds a library value recursively; for a repeated member name each later assignment replaces
// the earlier one, so the last wins.
json JsonTree::toJson(Index node) const
{
    const Node& n = nodes_[node];
    switch (n.type) {
    case Type::Object: {
        json object = json::object();
        for (Index child = n.firstChild; child != kNone; child = nodes_[child].next)
            object[std::string(name(child))] = toJson(child);
        return object;
    }
    case Type::Array: {
        json array = json::array();
        for (Index child = n.firstChild; child != kNone; child = nodes_[child].next)
            array.push_back(toJson(child));
        return array;
    }
    case Type::String:
        return json(std::string(string(node)));
    case Type::Boolean:
        return json(n.number.boolean);
    case Type::Integer:
        return json(n.number.integer);
    case Type::Unsigned:
        return json(n.number.unsignedInteger);
    case Type::Float:
        return json(n.number.floating);
    case Type::Null:
        break;
    }
    return json();
}

// ---- Writing ----------------------------------------------------------------------------------

class JsonTree::Writer {
public:
    // indent below 0 prints on one line; 0 or more puts each member and element on its own line
    // after lineEnd, with indent spaces per depth.
    Writer(const JsonTree& tree, std::string& out, int indent, std::string_view lineEnd)
        : tree_(tree)
        , out_(out)
        , indent_(indent)
        , lineEnd_(lineEnd)
    {
    }

    void value(Index node, int depth)
    {
        const Node& n = tree_.nodes_[node];
        switch (n.type) {
        case Type::Object:
            object(node, depth);
            break;
        case Type::Array:
            array(node, depth);
            break;
        case Type::String:
            string(tree_.string(node));
            break;
        case Type::Boolean:
            out_ += n.number.boolean ? "true" : "false";
            break;
        case Type::Integer:
            appendNumber(out_, n.number.integer);
            break;
        case Type::Unsigned:
            appendNumber(out_, n.number.unsignedInteger);
            break;
        case Type::Float:
            // Floats are printed by the library, so their text is what the library itself would
            // write.
            out_ += json(n.number.floating).dump();
            break;
        case Type::Null:
            out_ += "null";
            break;
        }
    }

private:
    bool pretty() const { return indent_ >= 0; }

    void newLine(int depth)
    {
        out_ += lineEnd_;
        out_.append(static_cast<std::size_t>(indent_) * static_cast<std::size_t>(depth), ' ');
    }

    void object(Index node, int depth)
    {
        // Members in ascending byte order of their names; of repeated names the last counts.
        std::vector<Member>& members = scratch(depth);
        members.clear();
        for (Index child = tree_.nodes_[node].firstChild; child != kNone; child = tree_.nodes_[child].next)
            members.push_back(Member{tree_.name(child), child});
        // Sorting is skipped when members are already in order, as in a tree parsed from this
        // writer's output; the sort is stable, so repeated names keep their list order and the
        // last stays last.
        if (!std::is_sorted(members.begin(), members.end(), byName))
            std::stable_sort(members.begin(), members.end(), byName);
        std::size_t kept = 0;
        // Keeps only the last of each run of equal names: members b, a, b' sort to a, b, b', and a
        // and b' are written.
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (i + 1 < members.size() && members[i + 1].name == members[i].name)
                continue;
            members[kept++] = members[i];
        }
        members.resize(kept);

        if (members.empty()) {
            out_ += "{}";
            return;
        }
        // With indent 2 one member prints as {, a line end, two spaces, "a": 1, a line end and }.
        out_ += '{';
        bool first = true;
        for (const Member& member : members) {
            if (!first)
                out_ += ',';
            first = false;
            if (pretty())
                newLine(depth + 1);
            string(member.name);
            out_ += pretty() ? ": " : ":";
            value(member.node, depth + 1);
        }
        if (pretty())
            newLine(depth);
        out_ += '}';
    }

    void array(Index node, int depth)
    {
        const Index firstChild = tree_.nodes_[node].firstChild;
        if (firstChild == kNone) {
            out_ += "[]";
            return;
        }
        out_ += '[';
        for (Index child = firstChild; child != kNone; child = tree_.nodes_[child].next) {
            if (child != firstChild)
                out_ += ',';
            if (pretty())
                newLine(depth + 1);
            value(child, depth + 1);
        }
        if (pretty())
            newLine(depth);
        out_ += ']';
    }

    void string(std::string_view text)
    {
        const auto* p = reinterpret_cast<const unsigned char*>(text.data());
        const auto* end = p + text.size();
        // The string's start in out_ is kept so an invalid-UTF-8 string can be rewritten whole.
        const std::size_t reserved = out_.size();
        out_ += '"';
        while (p != end) {
            const unsigned char* run = p;
            while (p != end && isPlainStringByte(*p))
                ++p;
            out_.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run));
            if (p == end)
                break;
            const unsigned char c = *p;
            if (c >= 0x80) {
                const std::size_t length = utf8SequenceLength(p, end);
                if (length == 0) {
                    // Not UTF-8: the JSON library's replacement rules decide the bytes.
                    out_.resize(reserved);
                    // With ensure_ascii off the dump keeps non-ASCII text raw and the replace
                    // handler substitutes invalid bytes; it writes the quotes itself.
                    out_ += json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace);
                    return;
                }
                out_.append(reinterpret_cast<const char*>(p), length);
                p += length;
                continue;
            }
            ++p;
            switch (c) {
            case '"': out_ += "\\\""; break;
            case '\\': out_ += "\\\\"; break;
            case '\b': out_ += "\\b"; break;
            case '\f': out_ += "\\f"; break;
            case '\n': out_ += "\\n"; break;
            case '\r': out_ += "\\r"; break;
            case '\t': out_ += "\\t"; break;
            default: {
                static const char digits[] = "0123456789abcdef";
                out_ += "\\u00";
                out_ += digits[c >> 4];
                out_ += digits[c & 0xF];
                break;
            }
            }
        }
        out_ += '"';
    }

    struct Member {
        std::string_view name;
        Index node;
    };
    static bool byName(const Member& a, const Member& b) { return a.name < b.name; }

    // One member list per depth, reused by every object at that depth so printing allocates
    // little; it is a deque because a deeper call may grow it while a shallower object still holds
    // its own list.
    std::vector<Member>& scratch(int depth)
    {
        if (scratch_.size() <= static_cast<std::size_t>(depth))
            scratch_.resize(static_cast<std::size_t>(depth) + 1);
        return scratch_[static_cast<std::size_t>(depth)];
    }

    const JsonTree& tree_;
    std::string& out_;
    int indent_;
    std::string_view lineEnd_;
    std::deque<std::vector<Member>> scratch_; // one list per depth; references stay valid
};

void JsonTree::write(Index node, std::string& out, int indent, std::string_view lineEnd) const
{
    // kNone appends nothing. The reservation then allows 8 bytes per node for compact output and
    // 24 plus 4 per indent space for pretty output, 40 a node at indent 4, beyond all stored text.
    if (node == kNone)
        return;
    // Room for every name and string, and for the punctuation, line ends and indentation.
    out.reserve(out.size() + chars_.size() + nodes_.size() * (indent < 0 ? 8 : 24 + static_cast<std::size_t>(indent) * 4));
    // out is appended to, never cleared.
    Writer(*this, out, indent, lineEnd).value(node, 0);
}
