#include "catalogue/CatalogueScreens.h"

#include "catalogue/ItemsListView.h"
#include "users/UserListRootView.h"

namespace quillmoor::catalogue {

void registerCatalogueScreens(ui::RemoteImageLoader* images) {
    UserListRootView::registerToolScreen(AdminTool::items, [images](QObject& window, QWidget* parent) -> QWidget* {
        // The window is the main window, which keeps the catalogue view model.
        auto& root = static_cast<UserListRootView&>(window);
        return new ItemsListView(root.itemViewModel(), images, parent);
    });
}

}  // namespace quillmoor::catalogue
