#pragma once
// Title (20 bold) over the count of the whole list (12).

#include <QWidget>

namespace quillmoor::demo {

class DemoListHeader final : public QWidget {
    Q_OBJECT
public:
    DemoListHeader(const QString& title, const QString& count, QWidget* parent = nullptr);
};

}  // namespace quillmoor::demo
