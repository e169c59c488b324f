#pragma once
// The new item sheet: a display image and an optional download file (file dialog or drag and drop;
// both must be images, kept byte for byte), the plan of the two upload parts, the name, price and
// discount fields with their required markers, the validation banner, the "Customer pays"
// preview, Save and Close. Save hands the values to ItemViewModel::createItem and closes the sheet
// when that call created the item (also when the reload afterwards failed); a failed save keeps
// everything and shows the view model's message.

#include "catalogue/CatalogueLogic.h"

#include <QDialog>

#include <qcoro/qcorotask.h>

#include <optional>

class QAbstractButton;
class QScrollArea;

namespace quillmoor {

class ItemViewModel;

namespace ui {
class AnimatedValue;
class PaintedButton;
class Presence;
class Reveal;
}

namespace catalogue {

class BannerRow;
class ItemAddField;
class PickerBlock;
struct PickedImage;
class PlanRow;
class PricePreview;

class ItemAddView final : public QDialog {
    Q_OBJECT
public:
    enum class Slot { display, download };

    explicit ItemAddView(ItemViewModel& vm, QWidget* parent = nullptr);
    ~ItemAddView() override;

    // The form as it stands.
    ItemForm form() const;
    bool hasPick(Slot slot) const;
    // Opens the file dialog of a slot (what its pick button does).
    void choose(Slot slot);
    // Takes the file at `path` into a slot when it is a readable image, once the background worker has
    // read and decoded it; false (at once) changes nothing.
    bool acceptFile(Slot slot, const QString& path);
    void removePick(Slot slot);
    QCoro::Task<> saveItem();

    // Parts, for tests and screenshots.
    ItemAddField* nameField() const { return m_name; }
    ItemAddField* priceField() const { return m_price; }
    ItemAddField* discountField() const { return m_discount; }
    ui::PaintedButton* saveButton() const { return m_save; }
    // How valid the Save button looks: 0 grey, 1 green (eased over 0.2 s when validity changes).
    double saveValidity() const;
    ui::PaintedButton* closeButton() const { return m_close; }
    QAbstractButton* pickButton(Slot slot) const;
    bool isPlanShown() const;
    QStringList planTexts() const;
    bool isPreviewShown() const;
    QStringList previewTexts() const;
    bool isValidationBannerShown() const;
    QString validationText() const;
    // The message of a failed save, while shown.
    std::optional<QString> failureText() const;
    QScrollArea* scrollArea() const { return m_scroll; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Pick {
        std::optional<QByteArray> data;
        QImage image;
    };
    void refresh();
    void setPick(Slot slot, PickedImage picked);
    void setFailure(const std::optional<QString>& message);
    void paintSaveButton(double validity);

    ItemViewModel& m_vm;
    bool m_appeared = false;
    bool m_showValidationError = false;
    Pick m_display;
    Pick m_download;
    QScrollArea* m_scroll = nullptr;
    PickerBlock* m_displayBlock = nullptr;
    PickerBlock* m_downloadBlock = nullptr;
    QWidget* m_plan = nullptr;
    PlanRow* m_planDisplay = nullptr;
    PlanRow* m_planDownload = nullptr;
    ItemAddField* m_name = nullptr;
    ItemAddField* m_price = nullptr;
    ItemAddField* m_discount = nullptr;
    PricePreview* m_preview = nullptr;
    BannerRow* m_validation = nullptr;
    BannerRow* m_failure = nullptr;
    ui::PaintedButton* m_save = nullptr;
    ui::PaintedButton* m_close = nullptr;
    ui::Reveal* m_reveal = nullptr;
    ui::AnimatedValue* m_validity = nullptr;
    ui::Presence* m_planPresence = nullptr;
    ui::Presence* m_previewPresence = nullptr;
    ui::Presence* m_validationPresence = nullptr;
    ui::Presence* m_failurePresence = nullptr;
};

}  // namespace catalogue
}  // namespace quillmoor
