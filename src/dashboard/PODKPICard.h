#pragma once
// One headline figure of the print-on-demand section: an emoji at the top left and a small accent
// bar at the right, a large number that counts up from 0 when the card first comes on screen (or a
// preformatted text instead), the figure's title and a sub-line, on a dark rounded card. After its
// delay the card fades in, rises 16 points and grows from 95 %; its border and shadow take the accent
// colour and a faint light band sweeps once across it.
//
// Count-up: from `delay` + 0.1 s, min(value, 30) + 1 steps over 0.35 s showing
// trunc(value × i / steps) — at most 31 texts however large the value; a value below 1 shows 0
// at once. A later change of the value (or of the text) never repeats the entrance or the count-up:
// the number springs to the new one (response 0.4 s, damping 0.8), its changed digits rolling.

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

namespace quillmoor::ui {
class DropShadow;
class RevealEffect;
namespace charts {
class ChartTimeline;
}
}  // namespace quillmoor::ui

namespace quillmoor::dashboard {

class RollingText;

class PODKPICard final : public QWidget {
    Q_OBJECT
public:
    struct Data {
        QString icon;
        QString title;
        std::optional<qint64> value;
        std::optional<QString> displayText;  // wins over `value` when present
        QString sub;
        QColor color;
        double delay = 0.0;
    };

    explicit PODKPICard(Data data, QWidget* parent = nullptr);

    const Data& data() const { return m_data; }
    // A new figure for the card on screen: rolls to it (no count-up); nullopt changes nothing.
    void setValue(std::optional<qint64> value);
    // A new preformatted text (it wins over the value): rolls to it.
    void setDisplayText(std::optional<QString> text);
    void setSub(const QString& sub);

    // The text of the value line right now (the target while it rolls).
    QString valueText() const;
    // The roll of a changed value: 0 as it starts … 1 at rest.
    double rollProgress() const;
    bool appeared() const;

    // The count-up schedule: the number shown at `seconds` after the count-up started.
    static qint64 countUpValue(qint64 value, double seconds);
    static int countUpSteps(qint64 value);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    double countUpStart() const { return m_data.delay + 0.1; }
    void applyEffect();
    QString shownText() const;
    void rollFrom(const QString& before);

    Data m_data;
    std::optional<qint64> m_fixedValue;  // set by a later change of the value: no count-up
    RollingText* m_rolling;              // the value line after a later change
    ui::charts::ChartTimeline* m_timeline;
    ui::RevealEffect* m_effect = nullptr;
    ui::DropShadow* m_shadow = nullptr;
};

}  // namespace quillmoor::dashboard
