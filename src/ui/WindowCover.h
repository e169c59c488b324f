#pragma once
// Whether a window lies fully covered by other windows. The platform does not say (a covered window
// stays exposed), so under X11 each window asked about is watched for the server's visibility
// changes; elsewhere, or before the server has said anything, a window counts as uncovered.
// `changed` is emitted when a watched window becomes covered or uncovered, so motion that stopped
// while it was covered can start again.

#include <QHash>
#include <QObject>
#include <QPointer>

class QWindow;

namespace quillmoor::ui {

class WindowCover final : public QObject {
    Q_OBJECT
public:
    static WindowCover& shared();

    // Whether `window` is fully covered; starts watching it (on X11) the first time it is asked.
    bool isCovered(QWindow* window);

Q_SIGNALS:
    void changed(QWindow* window);

private:
    WindowCover();
    class Filter;
    void setCovered(quint32 windowId, bool covered);

    struct Watched {
        QPointer<QWindow> window;
        bool covered = false;
    };
    QHash<quint32, Watched> m_watched;
    Filter* m_filter = nullptr;
};

}  // namespace quillmoor::ui
