/*
 * Builds the read-only sheet for one demo user from a copy of the DemoUser kept in m_user. The
 * constructor stacks four kinds of parts into the sheet's scroll column: the header, the contact
 * card, the artist card only when showsDemoArtistProfile allows it, and the account card. Each
 * card is inset 16 on both sides by padded. Each make* method creates new parentless widgets that
 * the column's layout then reparents. makeAccountCard also stores its switch in m_switch, which
 * blockSwitch returns, so that pointer stays null until the constructor has run.
 */
#include "demo/DemoUserDetailView.h"

#include "demo/DemoBadge.h"
#include "demo/DemoDetailCard.h"
#include "demo/DemoIconTile.h"
#include "demo/DemoInfoRow.h"
#include "demo/DemoStatPill.h"
#include "demo/DemoStyle.h"
#include "demo/DemoUserMarks.h"
#include "records/Theme.h"
#include "ui/Hairline.h"
#include "ui/Switch.h"
#include "ui/Symbols.h"
#include "ui/TintedBox.h"
#include "ui/WrappedText.h"
#include "viewmodels/DemoLogic.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quillmoor::demo {

DemoUserDetailView::DemoUserDetailView(const DemoUser& user, QWidget* parent)
    : DemoDetailSheet(user.name, qcolor(Theme::purple(), 0.15), 300.0, parent), m_user(user) {
    column()->setSpacing(16);
    column()->addWidget(makeHeader());
    column()->addWidget(padded(makeContactCard(), 16, 0, 16, 0));
    if (showsDemoArtistProfile(m_user))
        column()->addWidget(padded(makeArtistCard(), 16, 0, 16, 0));
    column()->addWidget(padded(makeAccountCard(), 16, 0, 16, 0));
    // The trailing 40 of space and the stretch keep the cards at the top when the sheet is taller
    // than its content.
    column()->addSpacing(40);
    column()->addStretch(1);
}

QWidget* DemoUserDetailView::makeHeader() {
    auto* header = new QWidget;
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 20, 0, 0);
    column->setSpacing(12);
    // Diameter 104 with the ring on makes the avatar max(112, 104) = 112 square, so the 112-wide
    // ring fits around the disc.
    column->addWidget(new DemoAvatar(m_user, 104, 36, true, header), 0, Qt::AlignHCenter);
    auto* name = makeLabel(m_user.name, demoRoundedFont(24, QFont::Bold), qcolor(Theme::textPrimary()), header);
    // The object name lets the label be found with findChild by name, as the e-mail pill and the
    // account state label also are.
    name->setObjectName(QStringLiteral("name"));
    column->addWidget(name, 0, Qt::AlignHCenter);
    auto* badges = new QHBoxLayout;
    badges->setSpacing(8);
    // The stretches on both sides centre the two badges as a group rather than spreading them
    // apart.
    badges->addStretch(1);
    badges->addWidget(makeDemoRoleBadge(m_user, 8, 4, header));
    badges->addWidget(makeDemoStatusBadge(m_user, StatusBadgeSize::Header, header));
    badges->addStretch(1);
    column->addLayout(badges);

    auto* strip = new ui::TintedBox(qcolor(Theme::surface()), qcolor(Theme::hairline()), 12.0);
    auto* figures = new QHBoxLayout(strip);
    figures->setContentsMargins(0, 8, 0, 8);
    // Each pill gets stretch 1 and each hairline 0, so the three pills share the strip's width
    // equally and the 1-wide gaps hold only the hairlines.
    figures->setSpacing(1);
    figures->addWidget(new DemoStatPill(QStringLiteral("mappin"), QStringLiteral("Location"), m_user.location, strip), 1);
    figures->addWidget(new ui::Hairline(strip, Qt::Vertical, 28), 0, Qt::AlignVCenter);
    figures->addWidget(new DemoStatPill(QStringLiteral("person"), QStringLiteral("Role"), m_user.role, strip), 1);
    figures->addWidget(new ui::Hairline(strip, Qt::Vertical, 28), 0, Qt::AlignVCenter);
    figures->addWidget(
        new DemoStatPill(QStringLiteral("envelope"), QStringLiteral("Email"), demoEmailHandle(m_user.email), strip), 1);
    // padded reparents the strip into a box owned by header and insets it 16 on each side,
    // matching the cards below.
    column->addWidget(padded(strip, 16, 0, 16, 8, header));
    return header;
}

QWidget* DemoUserDetailView::makeContactCard() {
    // Three rows give two hairlines between them; the list's order is the order shown.
    QWidget* rows = rowsWithDividers({
        new DemoInfoRow(QStringLiteral("envelope"), QStringLiteral("Email"), m_user.email, qcolor(Theme::purple())),
        new DemoInfoRow(QStringLiteral("phone"), QStringLiteral("Phone"), m_user.phone, qcolor(Theme::pink())),
        new DemoInfoRow(QStringLiteral("mappin"), QStringLiteral("Location"), m_user.location, qcolor(Theme::amber())),
    });
    return new DemoDetailCard(QStringLiteral("Contact Info"), QStringLiteral("person.text.rectangle"),
                              rows);
}

QWidget* DemoUserDetailView::makeArtistCard() {
    // artStyle is optional even here, so an absent style shows an empty value instead of failing.
    QList<QWidget*> rows{new DemoInfoRow(QStringLiteral("paintpalette"), QStringLiteral("Art Style"),
                                         m_user.artStyle.value_or(QString()), qcolor(Theme::purple()))};
    // Skills and bio are appended only when present, so the card holds one to three rows.
    if (m_user.skills) {
        rows.append(new DemoInfoRow(QStringLiteral("wrench.and.screwdriver"), QStringLiteral("Skills"),
                                    demoSkillsText(*m_user.skills), qcolor(Theme::pink())));
    }
    if (m_user.bio) {
        auto* bio = new QWidget;
        bio->setObjectName(QStringLiteral("bio"));
        auto* block = new QVBoxLayout(bio);
        block->setContentsMargins(0, 12, 0, 12);
        block->setSpacing(6);
        auto* caption = new QHBoxLayout;
        caption->setSpacing(4);
        const QColor tertiary = qcolor(Theme::textTertiary());
        caption->addWidget(new ui::SymbolLabel(u"text.quote", 12, tertiary, bio));
        QFont captionFont = demoFont(12, QFont::DemiBold);
        // AllUppercase draws the caption in capitals without changing the label's text.
        captionFont.setCapitalization(QFont::AllUppercase);
        caption->addWidget(makeLabel(QStringLiteral("Bio"), captionFont, tertiary, bio));
        caption->addStretch(1);
        block->addLayout(caption);
        auto* text = new ui::WrappedText(*m_user.bio, demoFont(13), qcolor(Theme::textSecondary()), 0,
                                            Qt::AlignLeft | Qt::AlignTop, bio);
        // The added line spacing is applied on top of the 13-point font for the wrapped bio.
        text->setLineSpacing(4);
        block->addWidget(text);
        rows.append(bio);
    }
    return new DemoDetailCard(QStringLiteral("Artist Profile"), QStringLiteral("paintbrush.pointed"),
                              rowsWithDividers(rows));
}

QWidget* DemoUserDetailView::makeAccountCard() {
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 6, 0, 6);
    row->setSpacing(12);
    const QColor tertiary = qcolor(Theme::textTertiary());
    row->addWidget(new DemoIconTile(QStringLiteral("nosign"), 14, tertiary, 34, 8.0, qcolor(Theme::textTertiary(), 0.1),
                                    content));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(makeLabel(QStringLiteral("Block User"), demoFont(14, QFont::DemiBold), qcolor(Theme::textPrimary()),
                               content));
    // The state text comes from demoUserAccountStateText, and its object name lets it be found
    // like the header's name.
    auto* state = makeLabel(demoUserAccountStateText(m_user), demoFont(11), tertiary, content);
    state->setObjectName(QStringLiteral("accountState"));
    texts->addWidget(state);
    row->addLayout(texts);
    row->addStretch(1);
    // Shows the account state only: constant, disabled, dimmed.
    m_switch = new ui::Switch(content);
    m_switch->setTint(qcolor(Theme::red()));
    // Checked means blocked, so an inactive user shows the switch turned on.
    m_switch->setChecked(!m_user.isActive);
    m_switch->setEnabled(false);
    m_switch->setAccessibleName(QStringLiteral("Block User"));
    // The effect is parented to the switch and installed on it; 0.6 opacity dims the switch
    // further on top of its disabled look.
    auto* dim = new QGraphicsOpacityEffect(m_switch);
    dim->setOpacity(0.6);
    m_switch->setGraphicsEffect(dim);
    row->addWidget(m_switch);
    return new DemoDetailCard(QStringLiteral("Account Controls"), QStringLiteral("shield.lefthalf.filled"), content);
}

}  // namespace quillmoor::demo

#include "moc_DemoUserDetailView.cpp"
