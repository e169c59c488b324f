/*
 * Registers the order list as the Orders tool screen, built on the main window's own
 * OrderViewModel.
 */
#include "orders/OrderScreens.h"

#include "orders/OrderListView.h"
#include "users/UserListRootView.h"
#include "viewmodels/OrderViewModel.h"

namespace quillmoor::orders {

void registerOrderScreens() {
    UserListRootView::registerToolScreen(AdminTool::orders, [](QObject& window, QWidget* parent) -> QWidget* {
        auto* root = qobject_cast<UserListRootView*>(&window);
        // A window other than UserListRootView gets an empty placeholder widget instead.
        if (!root)
            return new QWidget(parent);
        return new OrderListView(root->orderViewModel(), nullptr, parent);
    });
}

}  // namespace quillmoor::orders
