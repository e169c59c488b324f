#include "printondemand/EditableCardBody.h"

#include "printondemand/DetailRow.h"
#include "printondemand/PodStyle.h"
#include "ui/Palette.h"
#include "ui/Symbols.h"
#include "ui/TextButton.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace quillmoor::printondemand {

// The display and edit pages: only the page shown takes room.
class EditableCardBody::ModeStack final : public QWidget {
public:
    explicit ModeStack(QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout(this)) {
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(0);
    }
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
        for (int i = 0; i < m_pages.size(); ++i)
            m_pages[i]->setVisible(i == index);
    }

private:
    QVBoxLayout* m_layout;
    QList<QWidget*> m_pages;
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

void EditableCardBody::setEditing(bool editing) {
    m_editing = editing;
    m_headerButton->setText(editing ? QStringLiteral("Cancel") : QStringLiteral("Edit"));
    m_modes->setCurrentIndex(editing ? 1 : 0);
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
