#include "printondemand/EditableCardBody.h"

#include "printondemand/DetailRow.h"
#include "printondemand/PodStyle.h"
#include "ui/AnimatedValue.h"
#include "ui/KeyboardFocus.h"
#include "ui/Palette.h"
#include "ui/Symbols.h"
#include "ui/TextButton.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace quillmoor::printondemand {

namespace {

// Lies over the page that comes up and thins out: the page fades in from the card's surface (a veil,
// not an effect, so it never nests inside the card's entrance).
class Veil final : public QWidget {
public:
    explicit Veil(QWidget* parent) : QWidget(parent), m_fade(new ui::AnimatedValue(1.0, this)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        connect(m_fade, &ui::AnimatedValue::valueChanged, this, [this](double v) {
            setVisible(v < 1.0);
            update();
        });
        hide();
    }
    double fade() const { return std::clamp(m_fade->value(), 0.0, 1.0); }
    void start() {
        setGeometry(parentWidget()->rect());
        raise();
        m_fade->setValue(0.0);
        m_fade->animateTo(1.0, 0.2);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), ui::surface(1.0 - fade()));
    }

private:
    ui::AnimatedValue* m_fade;
};

}  // namespace

// The display and edit pages: only the page shown takes room; a page that comes up fades in.
class EditableCardBody::ModeStack final : public QWidget {
public:
    explicit ModeStack(QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout(this)), m_veil(new Veil(this)) {
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(0);
    }
    double fade() const { return m_veil->fade(); }
    // A new page with its column.
    QVBoxLayout* addPage(QWidget** page) {
        *page = new QWidget(this);
        auto* column = new QVBoxLayout(*page);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        m_layout->addWidget(*page);
        m_pages.append(*page);
        return column;
    }
    void setCurrentIndex(int index) {
        const bool changed = index != m_current;
        m_current = index;
        for (int i = 0; i < m_pages.size(); ++i)
            m_pages[i]->setVisible(i == index);
        if (changed && isVisible())
            m_veil->start();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        m_veil->setGeometry(rect());
    }

private:
    QVBoxLayout* m_layout;
    QList<QWidget*> m_pages;
    Veil* m_veil;
    int m_current = -1;
};

EditableCardBody::EditableCardBody(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_headerButton = podTextButton(QStringLiteral("Edit"), ui::purple(), 12, this);
    auto* header = new QWidget(this);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(16, 8, 16, 0);
    headerLayout->addStretch(1);
    headerLayout->addWidget(m_headerButton);
    column->addWidget(header);
    connect(m_headerButton, &QAbstractButton::clicked, this, [this] {
        if (m_editing)
            Q_EMIT cancelRequested();
        else
            Q_EMIT editRequested();
    });
    m_modes = new ModeStack(this);
    m_displayColumn = m_modes->addPage(&m_display);
    m_editColumn = m_modes->addPage(&m_edit);
    column->addWidget(m_modes);
    m_modes->setCurrentIndex(0);
}

double EditableCardBody::pageFade() const { return m_modes->fade(); }

void EditableCardBody::setEditing(bool editing) {
    m_editing = editing;
    // Leaving the edit with the focus in it (on Save, or in a field): after the keyboard, the focus goes
    // back to the card's own button instead of on down the sheet; after the pointer, to nothing.
    if (!editing) {
        const QWidget* focus = QApplication::focusWidget();
        if (focus && m_edit->isAncestorOf(focus))
            ui::handFocusTo(m_headerButton);
    }
    m_headerButton->setText(editing ? QStringLiteral("Cancel") : QStringLiteral("Edit"));
    m_modes->setCurrentIndex(editing ? 1 : 0);
    // The edit opens with the caret in its first field: typing goes there at once.
    if (editing)
        if (QWidget* first = ui::firstTabStop(m_edit))
            first->setFocus(Qt::OtherFocusReason);
}

QLineEdit* EditableCardBody::addTextRow(QStringView icon, const QColor& color, const QString& placeholder) {
    auto* field = new QLineEdit;
    styleField(field, placeholder);
    m_editColumn->addWidget(makeFieldRow(new ui::SymbolLabel(icon, 13, color), field, m_edit));
    m_editColumn->addWidget(new DetailDivider(m_edit));
    return field;
}

PodButton* EditableCardBody::addSaveButton(const QString& text, const QColor& fill) {
    auto* save = new PodButton(QStringLiteral("checkmark.circle.fill"), text, saveStyle(fill), m_edit);
    auto* host = new QWidget(m_edit);
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(save);
    m_editColumn->addWidget(host);
    return save;
}

PodButton::Style EditableCardBody::saveStyle(const QColor& fill) {
    PodButton::Style s;
    s.fillFrom = fill;
    s.cornerRadius = 10;
    s.verticalPadding = 10;
    s.iconSize = 13;
    s.textSize = 13;
    return s;
}

}  // namespace quillmoor::printondemand

#include "moc_EditableCardBody.cpp"
