#pragma once
// The refresh button's spinning symbol: while a load runs, `angle` (degrees) turns once every
// `turnSeconds` on the frame clock; when it ends, the symbol settles back upright over 0.25 s. `ticker`
// holds the running subscription between calls. Nothing turns while animations are off.

#include <QColor>
#include <QObject>
#include <QPointer>

namespace quillmoor::ui {

class AnimatedValue;
class SymbolButton;

void setRefreshSpinning(AnimatedValue* angle, QPointer<QObject>& ticker, bool spinning, double turnSeconds = 0.6);

// The look of a list screen's refresh button while its load runs: the symbol turns (one turn every
// 0.6 s) in the accent instead of the secondary text colour, and a ringed button's ring takes the
// accent at 40 %; the colours ease there and back over 0.2 s. Owned by the button.
class RefreshSpin final : public QObject {
    Q_OBJECT
public:
    struct Look {
        QColor accent;
        bool ringed = true;             // a surface-filled circle with a hairline ring
        bool disabledWhileSpinning = false;
    };
    RefreshSpin(SymbolButton* button, const Look& look);

    void setSpinning(bool spinning);
    bool isSpinning() const { return m_spinning; }
    // How far the colours have gone towards the spinning look (0 at rest, 1 spinning).
    double tintAmount() const;

private:
    void applyTint(double amount);

    SymbolButton* m_button;
    Look m_look;
    bool m_spinning = false;
    AnimatedValue* m_angle;
    AnimatedValue* m_tint;
    QPointer<QObject> m_ticker;
};

}  // namespace quillmoor::ui
