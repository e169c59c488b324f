#pragma once
// Strict typed reader over the service's JSON replies.
//
// Rules, written once here for every wire record:
//  - a required key that is missing or null, or a value of the wrong JSON type, throws JsonError
//    and so fails the whole reply;
//  - optional keys treat absence and null alike (std::nullopt); a present value of the wrong
//    type still throws;
//  - keys a record does not ask for are ignored;
//  - integers: a number with a fractional part fails an integer field; 5.0 or 1e2 are accepted
//    only when integral and within range.
// The parser's own types never leave Json.cpp. A JsonValue/JsonObject/JsonArray is a cheap view
// that stays valid only while its JsonDocument lives. Error texts name the key or index that failed.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quillmoor {

class JsonError : public std::exception {
public:
    explicit JsonError(QString message);
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.c_str(); }

private:
    QString m_message;
    std::string m_utf8;
};

class JsonObject;
class JsonArray;

class JsonValue {
public:
    enum class Type { Null, Bool, Integer, Double, String, Array, Object };

    Type type() const;
    bool isNull() const { return type() == Type::Null; }
    bool isNumber() const { return type() == Type::Integer || type() == Type::Double; }
    bool isString() const { return type() == Type::String; }
    bool isBool() const { return type() == Type::Bool; }
    bool isObject() const { return type() == Type::Object; }
    bool isArray() const { return type() == Type::Array; }

    // Strict conversions: throw JsonError when the JSON type does not match.
    bool toBool() const;
    qint64 toInt64() const;   // integral numbers only (see the rules above)
    double toDouble() const;  // any number
    QString toString() const;
    std::string_view toStringView() const;  // UTF-8 bytes, valid while the document lives

    // Reads that never throw, for long loops: false when the value is of another JSON type. get()
    // of an integer takes only a number stored as an integer within range (5.0 and 1e2 give false;
    // toInt64 accepts them).
    bool get(std::string_view& text) const noexcept;
    bool getInt64(qint64& value) const noexcept;
    bool getDouble(double& value) const noexcept;
    JsonObject toObject() const;
    JsonArray toArray() const;

    // The value written back as compact JSON text (for logging and tests).
    QByteArray toJson() const;

    // Opaque room for the parser's element handle.
    struct Storage {
        alignas(8) unsigned char bytes[16];
    };

private:
    friend class JsonDocument;
    friend class JsonObject;
    friend class JsonArray;
    friend class JsonListReader;
    explicit JsonValue(const Storage& s) : m_storage(s) {}
    [[noreturn]] void fail(const char* expected) const;
    Storage m_storage{};
};

class JsonObject {
public:
    // Raw access: std::nullopt when the key is absent (null stays a value here).
    std::optional<JsonValue> find(std::string_view key) const;
    // Absent or null -> nullopt.
    std::optional<JsonValue> optional(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key).has_value(); }
    // Missing or null -> JsonError.
    JsonValue required(std::string_view key) const;

    QString string(std::string_view key) const;
    qint64 int64(std::string_view key) const;
    double number(std::string_view key) const;
    bool boolean(std::string_view key) const;
    JsonObject object(std::string_view key) const;
    JsonArray array(std::string_view key) const;

    std::optional<QString> optString(std::string_view key) const;
    std::optional<qint64> optInt64(std::string_view key) const;
    std::optional<double> optNumber(std::string_view key) const;
    std::optional<bool> optBool(std::string_view key) const;
    std::optional<JsonObject> optObject(std::string_view key) const;
    std::optional<JsonArray> optArray(std::string_view key) const;

    qsizetype size() const;
    JsonValue asValue() const { return m_value; }

    // Visits every member in document order.
    void forEach(const std::function<void(std::string_view key, const JsonValue& value)>& f) const;

    // Forward iteration over the members in document order, a repeated key as often as it is given.
    struct Member {
        std::string_view key;
        JsonValue value;
    };
    class const_iterator {
    public:
        Member operator*() const;
        const_iterator& operator++();
        bool operator!=(const const_iterator& o) const;
        bool operator==(const const_iterator& o) const { return !(*this != o); }

    private:
        friend class JsonObject;
        explicit const_iterator(const JsonValue::Storage& s) : m_storage(s) {}
        JsonValue::Storage m_storage;
    };
    const_iterator begin() const;
    const_iterator end() const;

private:
    friend class JsonValue;
    explicit JsonObject(JsonValue v) : m_value(std::move(v)) {}
    JsonValue m_value;
};

class JsonArray {
public:
    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    JsonValue at(qsizetype index) const;  // linear in index: iterate instead where you can

    // Forward iteration in document order (constant time per step).
    class const_iterator {
    public:
        JsonValue operator*() const;
        const_iterator& operator++();
        bool operator!=(const const_iterator& o) const { return m_index != o.m_index; }
        bool operator==(const const_iterator& o) const { return m_index == o.m_index; }

    private:
        friend class JsonArray;
        const_iterator(const JsonValue::Storage& s, qsizetype i) : m_storage(s), m_index(i) {}
        JsonValue::Storage m_storage;
        qsizetype m_index;
    };
    const_iterator begin() const;
    const_iterator end() const;

private:
    friend class JsonValue;
    explicit JsonArray(JsonValue v);
    JsonValue m_value;
    qsizetype m_size = 0;
};

// The parser reads up to this many bytes past the end of its input. A body whose QByteArray has that
// much spare capacity is parsed where it lies; any other is copied into the parser's own buffer
// first. Readers of large bodies leave the room (Http does).
inline constexpr qsizetype kJsonReadPastEnd = 64;

// Owns the parsed document. Parsing throws JsonError for text that is not JSON (including an
// empty body and a body cut short). The document keeps no reference to the bytes.
class JsonDocument {
public:
    explicit JsonDocument(const QByteArray& bytes);
    ~JsonDocument();
    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;

    JsonValue root() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Reads a reply of the form { …, "<key>": [ element, … ], … } one element at a time, straight from
// its bytes: each element is parsed on its own and handed to `each` with its index, and only that
// element's parse is held meanwhile (a whole document of a large list takes about twice the body
// again). `count` gets the number of elements first.
//
// The body is checked before the first element is handed on: the object, the list under the first
// `key`, the separators and the values beside the list. A body of any other form, and one with
// anything this reader does not read itself (an escaped or non-ASCII key, nesting deeper than 512,
// a value that does not parse), is parsed whole instead and its root handed to `whole`: a caller
// that decodes the whole document there gets exactly its errors. So does a failure found later:
// an element that does not parse, or a JsonError thrown by `each` in a body that is not JSON,
// throws what parsing the whole body throws. Elements handed on before such a failure are not
// taken back.
class JsonListReader {
public:
    static void visit(const QByteArray& body, std::string_view key, const std::function<void(qsizetype)>& count,
                      const std::function<void(const JsonValue& element, qsizetype index)>& each,
                      const std::function<void(const JsonValue& root)>& whole);
};

// Runs `decode`; a JsonError it throws gets a place in front ("Orders[3]: …"). `where` is a callable
// returning the place, so the text is only formatted on failure (large replies have many elements).
template <typename W, typename F>
auto withJsonPlace(W&& where, F&& decode) -> decltype(decode()) {
    try {
        return decode();
    } catch (const JsonError& e) {
        throw JsonError(where() + QStringLiteral(": ") + e.message());
    }
}

// Convenience: parse `bytes` and hand the root to `decode`, which returns a plain record.
template <typename F>
auto decodeJson(const QByteArray& bytes, F&& decode) {
    JsonDocument doc(bytes);
    return decode(doc.root());
}

// The same for a body handed over: it is freed once parsed (the document keeps its own copy of every
// text), before `decode` builds the records, so that the two are not held at once.
template <typename F>
auto decodeJson(QByteArray&& bytes, F&& decode) {
    QByteArray body = std::move(bytes);
    JsonDocument doc(body);
    body = QByteArray();
    return decode(doc.root());
}

}  // namespace quillmoor
