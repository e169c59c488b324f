/*
 * Builds the admin tool tiles once, on the first call, and returns a reference to that one list;
 * each entry pairs a tool with its symbol name, label and colour, in the order callers get them.
 */
#include "users/AdminTool.h"

#include "records/Theme.h"

namespace quillmoor {

const QList<ToolItem>& toolItems() {
    static const QList<ToolItem> items{
        {AdminTool::orders, QStringLiteral("shippingbox.fill"), QStringLiteral("Orders"), Theme::pink()},
        {AdminTool::printOnDemand, QStringLiteral("printer.fill"), QStringLiteral("Print on Demand"), Theme::purple()},
        {AdminTool::sales, QStringLiteral("chart.bar.fill"), QStringLiteral("Sales"), Theme::amber()},
        {AdminTool::items, QStringLiteral("bag.fill"), QStringLiteral("Items"), Color::fromHex(u"#34D399")},
    };
    return items;
}

}  // namespace quillmoor
