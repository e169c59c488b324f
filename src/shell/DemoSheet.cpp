#include "shell/DemoSheet.h"

#include "records/Theme.h"
#include "ui/Colors.h"
#include "ui/Cursor.h"
#include "ui/Symbols.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace quillmoor {

namespace {

class CloseButton final : public QAbstractButton {
public:
    explicit CloseButton(QWidget* parent) : QAbstractButton(parent) {
        setAccessibleName(QStringLiteral("Close"));
        setFixedSize(28, 28);
        ui::setPointingHandCursor(this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(ui::toQColor(Theme::surface()));
        p.setPen(QPen(ui::toQColor(Theme::hairline()), 1.0));
        p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        ui::Symbols::paint(p, rect(), u"xmark", ui::toQColor(Theme::textSecondary()), 11);
    }
};

}  // namespace

DemoSheet::DemoSheet(QWidget* parent) : QDialog(parent) {
    setWindowModality(Qt::WindowModal);
    setWindowTitle(QStringLiteral("Demo"));
    setMinimumSize(480, 680);
    resize(parent && parent->window() ? parent->window()->size().expandedTo(QSize(480, 680)) : QSize(480, 680));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ui::toQColor(Theme::background()));
    setPalette(pal);
    setAutoFillBackground(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 16, 16, 0);
    bar->addStretch(1);
    auto* close = new CloseButton(this);
    bar->addWidget(close);
    column->addLayout(bar);
    m_page = new QWidget(this);
    column->addWidget(m_page, 1);
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
}

}  // namespace quillmoor
