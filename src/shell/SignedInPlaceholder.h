#pragma once
// The signed-in page shown until the main window is part of the build: a dark page that says who is
// signed in and offers "Log Out".

#include <QWidget>

class QAbstractButton;

namespace quillmoor {

class SessionManager;

class SignedInPlaceholder final : public QWidget {
    Q_OBJECT
public:
    explicit SignedInPlaceholder(SessionManager& session, QWidget* parent = nullptr);

    QAbstractButton* logOutButton() const { return m_logOut; }

private:
    QAbstractButton* m_logOut;
};

}  // namespace quillmoor
