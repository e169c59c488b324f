/*
 * Registers the print-on-demand tool with the main window's tool list; each time the tool is
 * chosen, a new order list view is built with the captured service.
 */
#include "printondemand/PrintondemandScreens.h"

#include "printondemand/PrintondemandOrderListView.h"
#include "users/UserListRootView.h"

namespace quillmoor::printondemand {

void registerPrintondemandScreens(PrintondemandAPIService* service) {
    UserListRootView::registerToolScreen(AdminTool::printOnDemand, [service](QObject&, QWidget* parent) -> QWidget* {
        return new PrintondemandOrderListView(service, parent);
    });
}

}  // namespace quillmoor::printondemand
