#include "ui/Resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerQuillmoorResources() { Q_INIT_RESOURCE(quillmoor); }

namespace quillmoor::ui {

void initResources() {
    static const bool registered = (registerQuillmoorResources(), true);
    (void)registered;
}

}  // namespace quillmoor::ui
