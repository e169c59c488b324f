#pragma once
// Load state of the order list: idle (nothing fetched yet), loading, loaded, or error with the
// failure's message. Two values are equal when they are the same case and, for two errors, carry the
// same message.

#include <QMetaType>
#include <QString>

namespace quillmoor {

class ViewState {
public:
    enum class Kind { idle, loading, loaded, error };

    ViewState() = default;
    static ViewState idle() { return ViewState(Kind::idle, {}); }
    static ViewState loading() { return ViewState(Kind::loading, {}); }
    static ViewState loaded() { return ViewState(Kind::loaded, {}); }
    static ViewState error(QString message) { return ViewState(Kind::error, std::move(message)); }

    Kind kind() const { return m_kind; }
    bool isIdle() const { return m_kind == Kind::idle; }
    bool isLoading() const { return m_kind == Kind::loading; }
    bool isLoaded() const { return m_kind == Kind::loaded; }
    bool isError() const { return m_kind == Kind::error; }
    // The failure's message for an error; the empty text otherwise.
    const QString& errorMessage() const { return m_message; }

    friend bool operator==(const ViewState& a, const ViewState& b) {
        return a.m_kind == b.m_kind && (a.m_kind != Kind::error || a.m_message == b.m_message);
    }

private:
    ViewState(Kind kind, QString message) : m_kind(kind), m_message(std::move(message)) {}

    Kind m_kind = Kind::idle;
    QString m_message;
};

}  // namespace quillmoor

Q_DECLARE_METATYPE(quillmoor::ViewState)
