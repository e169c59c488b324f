#include "records/Json.h"

#include "platform/BackgroundWorker.h"
#include "platform/HugePages.h"
#include "platform/TerminationSignals.h"

#include <simdjson.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace quillmoor {

namespace {

using Element = simdjson::dom::element;
using ArrayIter = simdjson::dom::array::iterator;
using ObjectIter = simdjson::dom::object::iterator;
static_assert(sizeof(Element) <= sizeof(JsonValue::Storage));
static_assert(sizeof(ArrayIter) <= sizeof(JsonValue::Storage));
static_assert(sizeof(ObjectIter) <= sizeof(JsonValue::Storage));
static_assert(std::is_trivially_copyable_v<Element>);
static_assert(std::is_trivially_copyable_v<ArrayIter>);
static_assert(std::is_trivially_copyable_v<ObjectIter>);

template <typename T>
T load(const JsonValue::Storage& s) {
    T t;
    std::memcpy(static_cast<void*>(&t), s.bytes, sizeof(T));
    return t;
}

template <typename T>
JsonValue::Storage store(const T& t) {
    JsonValue::Storage s{};
    std::memcpy(s.bytes, static_cast<const void*>(&t), sizeof(T));
    return s;
}

QString keyText(std::string_view key) { return QString::fromUtf8(key.data(), qsizetype(key.size())); }

const char* typeName(JsonValue::Type t) {
    switch (t) {
    case JsonValue::Type::Null: return "null";
    case JsonValue::Type::Bool: return "a boolean";
    case JsonValue::Type::Integer:
    case JsonValue::Type::Double: return "a number";
    case JsonValue::Type::String: return "a string";
    case JsonValue::Type::Array: return "an array";
    case JsonValue::Type::Object: return "an object";
    }
    return "a value";
}

// Re-throws a failure of a member's value with the key in front, so texts read "key: …".
template <typename F>
auto withKey(std::string_view key, F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const JsonError& e) {
        throw JsonError(keyText(key) + QStringLiteral(": ") + e.message());
    }
}

}  // namespace

JsonError::JsonError(QString message) : m_message(std::move(message)), m_utf8(m_message.toStdString()) {}

// ---- JsonValue ----

JsonValue::Type JsonValue::type() const {
    const auto e = load<Element>(m_storage);
    switch (e.type()) {
    case simdjson::dom::element_type::NULL_VALUE: return Type::Null;
    case simdjson::dom::element_type::BOOL: return Type::Bool;
    case simdjson::dom::element_type::INT64:
    case simdjson::dom::element_type::UINT64: return Type::Integer;
    case simdjson::dom::element_type::DOUBLE: return Type::Double;
    case simdjson::dom::element_type::STRING: return Type::String;
    case simdjson::dom::element_type::ARRAY: return Type::Array;
    case simdjson::dom::element_type::OBJECT: return Type::Object;
    }
    return Type::Null;
}

void JsonValue::fail(const char* expected) const {
    throw JsonError(QStringLiteral("expected %1, found %2").arg(QLatin1String(expected), QLatin1String(typeName(type()))));
}

bool JsonValue::toBool() const {
    bool b = false;
    if (load<Element>(m_storage).get_bool().get(b) != simdjson::SUCCESS)
        fail("a boolean");
    return b;
}

qint64 JsonValue::toInt64() const {
    const auto e = load<Element>(m_storage);
    switch (e.type()) {
    case simdjson::dom::element_type::INT64: return int64_t(e);
    case simdjson::dom::element_type::UINT64: {
        uint64_t u = uint64_t(e);
        if (u > uint64_t(std::numeric_limits<int64_t>::max()))
            throw JsonError(QStringLiteral("integer out of range"));
        return int64_t(u);
    }
    case simdjson::dom::element_type::DOUBLE: {
        const double d = double(e);
        // 5.0 and 1e2 read as integers; 5.5 and anything beyond the 64-bit range do not.
        if (!std::isfinite(d) || d != std::trunc(d))
            throw JsonError(QStringLiteral("expected an integer, found a fractional number"));
        if (d < -9223372036854775808.0 || d >= 9223372036854775808.0)
            throw JsonError(QStringLiteral("integer out of range"));
        return int64_t(d);
    }
    default: fail("an integer");
    }
}

double JsonValue::toDouble() const {
    const auto e = load<Element>(m_storage);
    switch (e.type()) {
    case simdjson::dom::element_type::INT64: return double(int64_t(e));
    case simdjson::dom::element_type::UINT64: return double(uint64_t(e));
    case simdjson::dom::element_type::DOUBLE: return double(e);
    default: fail("a number");
    }
}

std::string_view JsonValue::toStringView() const {
    std::string_view sv;
    if (load<Element>(m_storage).get_string().get(sv) != simdjson::SUCCESS)
        fail("a string");
    return sv;
}

bool JsonValue::get(std::string_view& text) const noexcept {
    return load<Element>(m_storage).get_string().get(text) == simdjson::SUCCESS;
}

bool JsonValue::getInt64(qint64& value) const noexcept {
    const auto e = load<Element>(m_storage);
    switch (e.type()) {
    case simdjson::dom::element_type::INT64: value = int64_t(e); return true;
    case simdjson::dom::element_type::UINT64: {
        const uint64_t u = uint64_t(e);
        if (u > uint64_t(std::numeric_limits<int64_t>::max()))
            return false;
        value = int64_t(u);
        return true;
    }
    default: return false;
    }
}

bool JsonValue::getDouble(double& value) const noexcept {
    const auto e = load<Element>(m_storage);
    switch (e.type()) {
    case simdjson::dom::element_type::INT64: value = double(int64_t(e)); return true;
    case simdjson::dom::element_type::UINT64: value = double(uint64_t(e)); return true;
    case simdjson::dom::element_type::DOUBLE: value = double(e); return true;
    default: return false;
    }
}

QString JsonValue::toString() const {
    const auto sv = toStringView();
    return QString::fromUtf8(sv.data(), qsizetype(sv.size()));
}

JsonObject JsonValue::toObject() const {
    if (!isObject())
        fail("an object");
    return JsonObject(*this);
}

JsonArray JsonValue::toArray() const {
    if (!isArray())
        fail("an array");
    return JsonArray(*this);
}

QByteArray JsonValue::toJson() const {
    const std::string s = simdjson::minify(load<Element>(m_storage));
    return QByteArray(s.data(), qsizetype(s.size()));
}

// ---- JsonObject ----

std::optional<JsonValue> JsonObject::find(std::string_view key) const {
    const auto obj = simdjson::dom::object(load<Element>(m_value.m_storage));
    Element child;
    if (obj.at_key(key).get(child) != simdjson::SUCCESS)
        return std::nullopt;
    return JsonValue(store(child));
}

std::optional<JsonValue> JsonObject::optional(std::string_view key) const {
    auto v = find(key);
    if (v && v->isNull())
        return std::nullopt;
    return v;
}

JsonValue JsonObject::required(std::string_view key) const {
    auto v = find(key);
    if (!v)
        throw JsonError(keyText(key) + QStringLiteral(": missing"));
    if (v->isNull())
        throw JsonError(keyText(key) + QStringLiteral(": null"));
    return *v;
}

// required() names the key itself; a type mismatch is named here.
QString JsonObject::string(std::string_view key) const {
    const JsonValue v = required(key);
    return withKey(key, [&] { return v.toString(); });
}

qint64 JsonObject::int64(std::string_view key) const {
    const JsonValue v = required(key);
    return withKey(key, [&] { return v.toInt64(); });
}

double JsonObject::number(std::string_view key) const {
    const JsonValue v = required(key);
    return withKey(key, [&] { return v.toDouble(); });
}

bool JsonObject::boolean(std::string_view key) const {
    const JsonValue v = required(key);
    return withKey(key, [&] { return v.toBool(); });
}

JsonObject JsonObject::object(std::string_view key) const {
    const JsonValue v = required(key);
    return withKey(key, [&] { return v.toObject(); });
}

JsonArray JsonObject::array(std::string_view key) const {
    const JsonValue v = required(key);
    return withKey(key, [&] { return v.toArray(); });
}

std::optional<QString> JsonObject::optString(std::string_view key) const {
    auto v = optional(key);
    if (!v)
        return std::nullopt;
    return withKey(key, [&] { return v->toString(); });
}

std::optional<qint64> JsonObject::optInt64(std::string_view key) const {
    auto v = optional(key);
    if (!v)
        return std::nullopt;
    return withKey(key, [&] { return v->toInt64(); });
}

std::optional<double> JsonObject::optNumber(std::string_view key) const {
    auto v = optional(key);
    if (!v)
        return std::nullopt;
    return withKey(key, [&] { return v->toDouble(); });
}

std::optional<bool> JsonObject::optBool(std::string_view key) const {
    auto v = optional(key);
    if (!v)
        return std::nullopt;
    return withKey(key, [&] { return v->toBool(); });
}

std::optional<JsonObject> JsonObject::optObject(std::string_view key) const {
    auto v = optional(key);
    if (!v)
        return std::nullopt;
    return withKey(key, [&] { return v->toObject(); });
}

std::optional<JsonArray> JsonObject::optArray(std::string_view key) const {
    auto v = optional(key);
    if (!v)
        return std::nullopt;
    return withKey(key, [&] { return v->toArray(); });
}

qsizetype JsonObject::size() const {
    return qsizetype(simdjson::dom::object(load<Element>(m_value.m_storage)).size());
}

void JsonObject::forEach(const std::function<void(std::string_view, const JsonValue&)>& f) const {
    const auto obj = simdjson::dom::object(load<Element>(m_value.m_storage));
    for (auto field : obj)
        f(field.key, JsonValue(store(field.value)));
}

JsonObject::const_iterator JsonObject::begin() const {
    return const_iterator(store(simdjson::dom::object(load<Element>(m_value.m_storage)).begin()));
}

JsonObject::const_iterator JsonObject::end() const {
    return const_iterator(store(simdjson::dom::object(load<Element>(m_value.m_storage)).end()));
}

JsonObject::Member JsonObject::const_iterator::operator*() const {
    const auto it = load<ObjectIter>(m_storage);
    return Member{it.key(), JsonValue(store(it.value()))};
}

JsonObject::const_iterator& JsonObject::const_iterator::operator++() {
    auto it = load<ObjectIter>(m_storage);
    ++it;
    m_storage = store(it);
    return *this;
}

bool JsonObject::const_iterator::operator!=(const const_iterator& o) const {
    return load<ObjectIter>(m_storage) != load<ObjectIter>(o.m_storage);
}

// ---- JsonArray ----

JsonArray::JsonArray(JsonValue v) : m_value(std::move(v)) {
    m_size = qsizetype(simdjson::dom::array(load<Element>(m_value.m_storage)).size());
}

JsonValue JsonArray::at(qsizetype index) const {
    Element child;
    if (index < 0 ||
        simdjson::dom::array(load<Element>(m_value.m_storage)).at(size_t(index)).get(child) != simdjson::SUCCESS)
        throw JsonError(QStringLiteral("index %1 out of range").arg(index));
    return JsonValue(store(child));
}

JsonArray::const_iterator JsonArray::begin() const {
    return const_iterator(store(simdjson::dom::array(load<Element>(m_value.m_storage)).begin()), 0);
}

JsonArray::const_iterator JsonArray::end() const {
    return const_iterator(store(simdjson::dom::array(load<Element>(m_value.m_storage)).end()), m_size);
}

JsonValue JsonArray::const_iterator::operator*() const {
    return JsonValue(store(*load<ArrayIter>(m_storage)));
}

JsonArray::const_iterator& JsonArray::const_iterator::operator++() {
    auto it = load<ArrayIter>(m_storage);
    ++it;
    m_storage = store(it);
    ++m_index;
    return *this;
}

// ---- JsonDocument ----

static_assert(kJsonReadPastEnd >= qsizetype(simdjson::SIMDJSON_PADDING));

namespace {

// A parser and a padded input buffer, kept between documents. Allocating them anew for every reply
// costs far more than the parse itself (for a large reply over ten times as much: fresh pages for
// the buffer, the tape and the string area). Each thread keeps one idle pair, up to kKeepCapacity
// bytes of input (the background worker, which drops its pair when it gives memory back, up to
// kWorkerKeepCapacity); worker threads give theirs back when they end.
struct ParserSlot {
    simdjson::dom::parser parser;
    std::unique_ptr<char[]> input;
    size_t inputCapacity = 0;
};

constexpr size_t kKeepCapacity = size_t(64) << 20;
constexpr size_t kWorkerKeepCapacity = size_t(512) << 20;

thread_local std::unique_ptr<ParserSlot> t_idleSlot;

std::unique_ptr<ParserSlot> takeSlot() {
    if (t_idleSlot)
        return std::move(t_idleSlot);
    return std::make_unique<ParserSlot>();
}

// Buffers for a large reply are worth keeping while replies come in quick succession, not for the
// half minute between two polls: the worker drops its idle slot when it gives memory back.
constexpr size_t kLargeCapacity = size_t(1) << 20;

void dropIdleSlot() { t_idleSlot.reset(); }

void giveBack(std::unique_ptr<ParserSlot> slot) {
    const bool onWorker = background::isWorkerThread();
    const size_t keep = onWorker ? kWorkerKeepCapacity : kKeepCapacity;
    if (t_idleSlot || slot->parser.capacity() > keep || slot->inputCapacity > keep)
        return;
    const bool large = slot->parser.capacity() > kLargeCapacity || slot->inputCapacity > kLargeCapacity;
    t_idleSlot = std::move(slot);
    if (large && onWorker) {
        // Registered once, by the worker itself (the only thread that reaches this line).
        static const bool registered = (background::releaseWhenQuiet(&dropIdleSlot), true);
        Q_UNUSED(registered);
        background::releaseFreedMemorySoon();
    }
}

// Makes room for a document of `length` bytes, and a little more (the next reply of a list is
// seldom the same size), in buffers backed by huge pages for a large document.
void grow(simdjson::dom::parser& parser, size_t length) {
    const size_t capacity = length + length / 8;
    if (parser.allocate(capacity) != simdjson::SUCCESS || parser.doc.allocate(capacity) != simdjson::SUCCESS)
        return;  // the parse reports what is wrong
    memory::adviseHugePagesOfAllocation(parser.doc.tape.get());
    memory::adviseHugePagesOfAllocation(parser.doc.string_buf.get());
    if (parser.implementation)
        memory::adviseHugePagesOfAllocation(parser.implementation->structural_indexes.get());
}

}  // namespace

struct JsonDocument::Impl {
    std::unique_ptr<ParserSlot> slot;
    Element root;

    ~Impl() {
        if (slot)
            giveBack(std::move(slot));
    }
};

JsonDocument::JsonDocument(const QByteArray& bytes) : d(std::make_unique<Impl>()) {
    if (bytes.isEmpty())
        throw JsonError(QStringLiteral("empty body"));
    d->slot = takeSlot();
    ParserSlot& slot = *d->slot;
    // The parser reads past the end of its input (what lies there does not matter, only that it
    // may be read), and copies every string it keeps into its own buffer.
    const size_t length = size_t(bytes.size());
    const char* input = bytes.constData();
    if (slot.parser.capacity() < length || slot.parser.doc.capacity() < length)
        grow(slot.parser, length);
    if (bytes.capacity() - bytes.size() < qsizetype(simdjson::SIMDJSON_PADDING)) {
        if (slot.inputCapacity < length) {
            slot.input.reset(new char[length + simdjson::SIMDJSON_PADDING]);
            slot.inputCapacity = length;
            memory::adviseHugePagesOfAllocation(slot.input.get());
        }
        std::memcpy(slot.input.get(), bytes.constData(), length);
        std::memset(slot.input.get() + length, 0, simdjson::SIMDJSON_PADDING);
        input = slot.input.get();
    }
    auto result = slot.parser.parse(input, length, false);
    if (result.error() != simdjson::SUCCESS)
        throw JsonError(QStringLiteral("not valid JSON (%1)").arg(QLatin1String(simdjson::error_message(result.error()))));
    d->root = result.value_unsafe();
}

JsonDocument::~JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;

JsonValue JsonDocument::root() const { return JsonValue(store(d->root)); }

// ---- JsonListReader ----

namespace {

// Deeper elements are left to the whole document's parse (whose limit counts the two levels around
// the list too).
constexpr int kMaxElementDepth = 512;

bool isJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Finds where values end without judging what lies inside them: each one's own parse does that.
struct ListScanner {
    const char* p;
    const char* end;

    void skipSpace() {
        while (p < end && isJsonSpace(*p))
            ++p;
    }
    bool at(char c) const { return p < end && *p == c; }

    // At a '"': moves past the closing quote (one not escaped by an odd run of backslashes).
    bool skipString() {
        const char* from = p + 1;
        for (;;) {
            const auto* quote = static_cast<const char*>(std::memchr(from, '"', size_t(end - from)));
            if (!quote)
                return false;
            const char* back = quote;
            while (back > from && back[-1] == '\\')
                --back;
            if ((quote - back) % 2 == 0) {
                p = quote + 1;
                return true;
            }
            from = quote + 1;
        }
    }

    // Moves past one value: a string, a nested object or list up to its matching bracket, or a
    // scalar up to the next separator.
    bool skipValue() {
        if (p >= end)
            return false;
        if (*p == '"')
            return skipString();
        if (*p == '{' || *p == '[') {
            int depth = 0;
            while (p < end) {
                const char c = *p;
                if (c == '"') {
                    if (!skipString())
                        return false;
                    continue;
                }
                if (c == '{' || c == '[') {
                    if (++depth > kMaxElementDepth)
                        return false;
                } else if ((c == '}' || c == ']') && --depth == 0) {
                    ++p;
                    return true;
                }
                ++p;
            }
            return false;
        }
        const char* start = p;
        while (p < end && !isJsonSpace(*p) && *p != ',' && *p != ']' && *p != '}' && *p != ':' && *p != '"' &&
               *p != '{' && *p != '[')
            ++p;
        return p > start;
    }

    // After a member or an element: past the closing `close` (Closed), or past a comma and the space
    // after it (More); Bad for anything else.
    enum class Next { Closed, More, Bad };
    Next next(char close) {
        skipSpace();
        if (at(close)) {
            ++p;
            return Next::Closed;
        }
        if (!at(','))
            return Next::Bad;
        ++p;
        skipSpace();
        return Next::More;
    }

    // A key this reader compares itself: printable ASCII, nothing escaped.
    bool readPlainKey(std::string_view& key) {
        if (!at('"'))
            return false;
        const char* start = ++p;
        while (p < end && *p != '"') {
            if (*p < 0x20 || *p > 0x7e || *p == '\\')
                return false;
            ++p;
        }
        if (p >= end)
            return false;
        key = std::string_view(start, size_t(p - start));
        ++p;
        return true;
    }
};

struct Span {
    size_t offset;
    size_t size;
};

// Parses one value of the body on its own, in a padded copy.
class SliceParser {
public:
    simdjson::error_code parse(const char* data, size_t size, Element& element) {
        if (m_buffer.size() < size + simdjson::SIMDJSON_PADDING)
            m_buffer.resize(size + simdjson::SIMDJSON_PADDING);
        std::memcpy(m_buffer.data(), data, size);
        std::memset(m_buffer.data() + size, 0, simdjson::SIMDJSON_PADDING);
        return m_parser.parse(m_buffer.data(), size, false).get(element);
    }

private:
    simdjson::dom::parser m_parser;
    std::vector<char> m_buffer;
};

// The spans of the list's elements, when the body has the form the reader reads itself; the values
// beside the list are parsed here, so that they are known to be JSON before any element is handed on.
bool scanList(const QByteArray& body, std::string_view key, SliceParser& parser, std::vector<Span>& elements) {
    const char* begin = body.constData();
    ListScanner s{begin, begin + body.size()};
    s.skipSpace();
    if (!s.at('{'))
        return false;
    ++s.p;
    s.skipSpace();
    bool found = false;
    if (s.at('}')) {
        ++s.p;
    } else {
        for (;;) {
            std::string_view name;
            if (!s.readPlainKey(name))
                return false;
            s.skipSpace();
            if (!s.at(':'))
                return false;
            ++s.p;
            s.skipSpace();
            if (!found && name == key) {
                found = true;
                if (!s.at('['))
                    return false;
                ++s.p;
                s.skipSpace();
                if (s.at(']')) {
                    ++s.p;
                } else {
                    for (;;) {
                        const char* start = s.p;
                        if (!s.skipValue())
                            return false;
                        elements.push_back(Span{size_t(start - begin), size_t(s.p - start)});
                        const ListScanner::Next next = s.next(']');
                        if (next == ListScanner::Next::Bad)
                            return false;
                        if (next == ListScanner::Next::Closed)
                            break;
                    }
                }
            } else {
                const char* start = s.p;
                if (!s.skipValue())
                    return false;
                Element ignored;
                if (parser.parse(start, size_t(s.p - start), ignored) != simdjson::SUCCESS)
                    return false;
            }
            const ListScanner::Next next = s.next('}');
            if (next == ListScanner::Next::Bad)
                return false;
            if (next == ListScanner::Next::Closed)
                break;
        }
    }
    s.skipSpace();
    return found && s.p == s.end;
}

}  // namespace

void JsonListReader::visit(const QByteArray& body, std::string_view key, const std::function<void(qsizetype)>& count,
                           const std::function<void(const JsonValue&, qsizetype)>& each,
                           const std::function<void(const JsonValue&)>& whole) {
    SliceParser parser;
    std::vector<Span> elements;
    if (!scanList(body, key, parser, elements)) {
        const JsonDocument document(body);
        whole(document.root());
        return;
    }
    if (count)
        count(qsizetype(elements.size()));
    const bool onWorker = background::isWorkerThread();
    for (size_t i = 0; i < elements.size(); ++i) {
        // The worker's end waits for what it reads: a program that ends reads no more of a list that
        // nobody will see (its outcome is dropped, as the worker drops what waits behind it).
        if (onWorker && i % 256 == 255 && platform::programEndingSince())
            throw platform::ProgramEnding{};
        Element element;
        const simdjson::error_code parsed = parser.parse(body.constData() + elements[i].offset, elements[i].size, element);
        if (parsed != simdjson::SUCCESS) {
            // The whole body is no JSON either: its parse throws the text a caller expects.
            { const JsonDocument document(body); }
            throw JsonError(QStringLiteral("not valid JSON (%1)").arg(QLatin1String(simdjson::error_message(parsed))));
        }
        try {
            each(JsonValue(store(element)), qsizetype(i));
        } catch (const JsonError&) {
            // A body that is not JSON fails as such, before any of its records.
            { const JsonDocument document(body); }
            throw;
        }
    }
}

}  // namespace quillmoor
