#pragma once
// The four admin tools of the sidebar's tools grid, in the grid's order, and the detail screens
// they open.

#include "records/Color.h"

#include <QList>
#include <QString>

namespace quillmoor {

enum class AdminTool { orders, printOnDemand, sales, items };

struct ToolItem {
    AdminTool tool;
    QString icon;   // symbol name
    QString label;  // shown text; identifies the tile
    Color color;
};

// Orders, Print on Demand, Sales, Items.
const QList<ToolItem>& toolItems();

}  // namespace quillmoor
