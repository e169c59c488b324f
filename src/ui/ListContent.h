#pragma once
// Which one state a list screen's content area shows, in this order of precedence: the first-load
// spinner while a load runs with nothing loaded yet, the empty state with nothing loaded, the
// no-match state when the filters leave nothing, else the list.

namespace quillmoor::ui {

enum class ListContent { loading, empty, noMatch, list };

constexpr ListContent listContent(bool isLoading, bool hasRows, bool hasShownRows) {
    if (!hasRows)
        return isLoading ? ListContent::loading : ListContent::empty;
    return hasShownRows ? ListContent::list : ListContent::noMatch;
}

}  // namespace quillmoor::ui
