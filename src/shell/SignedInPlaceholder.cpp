/*
 * Builds a dark page whose column holds a bold rounded "Signed in" title, a secondary-coloured
 * note and a "Log Out" button, all centred. Clicking the button clears the session's token and
 * then sets it logged out.
 */
#include "shell/SignedInPlaceholder.h"

#include "api/SessionManager.h"
#include "records/Theme.h"
#include "ui/Colors.h"
#include "ui/Cursor.h"
#include "ui/Fonts.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillmoor {

SignedInPlaceholder::SignedInPlaceholder(SessionManager& session, QWidget* parent) : QWidget(parent) {
    // Without auto-fill the palette's Window colour is not painted behind this widget, so the page
    // would not show the theme background.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ui::toQColor(Theme::background()));
    setPalette(pal);

    auto* column = new QVBoxLayout(this);
    // Matching stretches above and below keep the three widgets vertically centred however tall
    // the page is.
    column->addStretch(1);
    auto* title = new QLabel(QStringLiteral("Signed in"), this);
    title->setFont(ui::Fonts::font(22, QFont::Bold, ui::FontDesign::Rounded));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* note = new QLabel(QStringLiteral("The main window opens here."), this);
    note->setFont(ui::Fonts::font(13));
    note->setAlignment(Qt::AlignCenter);
    QPalette notePalette = note->palette();
    notePalette.setColor(QPalette::WindowText, ui::toQColor(Theme::textSecondary()));
    note->setPalette(notePalette);
    column->addWidget(note);
    auto* button = new QPushButton(QStringLiteral("Log Out"), this);
    ui::setPointingHandCursor(button);
    column->addWidget(button, 0, Qt::AlignHCenter);
    column->addStretch(1);
    m_logOut = button;
    // The session is captured by reference, so it must outlive this page.
    connect(button, &QPushButton::clicked, this, [&session] {
        session.setToken(std::nullopt);
        session.setIsLoggedIn(false);
    });
}

}  // namespace quillmoor
