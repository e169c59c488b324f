#pragma once
// The catalogue's place in the main window: the "Items" tool shows ItemsListView on the window's
// ItemViewModel, which the window keeps for its lifetime.

namespace quillmoor {

namespace ui {
class RemoteImageLoader;
}

namespace catalogue {

// Registers the Items tool screen for every main window built afterwards.
void registerCatalogueScreens(ui::RemoteImageLoader* images = nullptr);

}  // namespace catalogue
}  // namespace quillmoor
