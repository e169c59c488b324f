#pragma once
// Registers the Orders tool of the main window: the order list on the window's own OrderViewModel.

namespace quillmoor::orders {

void registerOrderScreens();

}  // namespace quillmoor::orders
