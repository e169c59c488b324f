/*
 * A list header: a bold 20-point title over a 12-point count in the tertiary colour, both shown as
 * given and kept at the leading edge by a trailing stretch. Their object names "title" and "count"
 * let each label be found by name.
 */
#include "demo/DemoListHeader.h"

#include "demo/DemoStyle.h"
#include "records/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quillmoor::demo {

DemoListHeader::DemoListHeader(const QString& title, const QString& count, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    // Margins of 16 at the sides and 12 above and below.
    row->setContentsMargins(16, 12, 16, 12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleLabel = makeLabel(title, demoFont(20, QFont::Bold), qcolor(Theme::textPrimary()), this);
    titleLabel->setObjectName(QStringLiteral("title"));
    texts->addWidget(titleLabel);
    auto* countLabel = makeLabel(count, demoFont(12), qcolor(Theme::textTertiary()), this);
    countLabel->setObjectName(QStringLiteral("count"));
    texts->addWidget(countLabel);
    row->addLayout(texts);
    row->addStretch(1);
}

}  // namespace quillmoor::demo

#include "moc_DemoListHeader.cpp"
