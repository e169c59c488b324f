#pragma once
// The print-on-demand screens' place in the main window: the "Print on Demand" tool shows a new
// PrintondemandOrderListView each time it is chosen (the screen makes its own view model).

namespace quillmoor {

class PrintondemandAPIService;

namespace printondemand {

// Registers the tool screen for every main window built afterwards. A null service means the
// shared one.
void registerPrintondemandScreens(PrintondemandAPIService* service = nullptr);

}  // namespace printondemand
}  // namespace quillmoor
