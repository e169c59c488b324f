#pragma once
// The "New Order" sheet: product image (choose through a file dialog, paste from the clipboard, drop
// an image file; re-encoded as PNG), item type, order details, shipping info with the estimated
// delivery, notes, the validation banner, "Save Order" and "Close". Save uploads the image, creates
// the order, reloads the list and closes once the create call succeeded; the estimated delivery
// follows with the details update. The form's busy flag rises when Save is pressed, so a second
// press while a save runs does nothing. Errors of this save show inside the form.

#include "printondemand/PrintondemandLogic.h"
#include "ui/BoundedImages.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QDialog>
#include <QImage>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <optional>

class QDateEdit;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QVBoxLayout;

namespace quillmoor {

class PrintondemandViewModel;

namespace ui {
class AnimatedValue;
class Presence;
class SymbolLabel;
class WrappedText;
}

namespace printondemand {

class AddCard;
class ItemTypePickerSection;
class PodButton;

// One text row of the form: symbol, field, required "*", and an optional paste button.
class AddField final : public QWidget {
    Q_OBJECT
public:
    AddField(const QString& icon, const QColor& color, const QString& placeholder, bool isRequired, bool allowsPaste,
             QWidget* parent = nullptr);
    QLineEdit* field() const { return m_field; }
    QString text() const;
    void setShowError(bool show);
    bool showsError() const { return m_showError; }
    QAbstractButton* pasteButton() const { return m_paste; }
    bool isPasteFlashing() const { return m_flash; }
    // The eased looks (0 … 1): focus (icon colour and row tint, 0.15 s), error (icon, 0.15 s; the
    // required mark, 0.2 s) and the paste flash (0.2 s).
    double focusAmount() const;
    double errorAmount() const;
    double flashAmount() const;
    // The paste button's action: the clipboard's text replaces the field's (nothing without text).
    void pasteFromClipboard();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void updateLook();
    void applyLook();
    void setFlash(bool flash);

    QColor m_color;
    ui::AnimatedValue* m_focusLook;
    ui::AnimatedValue* m_errorLook;
    ui::AnimatedValue* m_markLook;
    bool m_showError = false;
    bool m_flash = false;
    ui::SymbolLabel* m_icon;
    QLineEdit* m_field;
    QLabel* m_required = nullptr;
    QAbstractButton* m_paste = nullptr;
};

// One line of the validation banner: a red dot and the message.
class ErrorBullet final : public QWidget {
    Q_OBJECT
public:
    explicit ErrorBullet(const QString& text, QWidget* parent = nullptr);
    QString text() const;

private:
    QLabel* m_text;
};

class PrintOnDemandAddOrderView final : public QDialog {
    Q_OBJECT
public:
    explicit PrintOnDemandAddOrderView(PrintondemandViewModel& vm, QWidget* parent = nullptr);
    ~PrintOnDemandAddOrderView() override;

    AddOrderValues values() const;
    bool showValidationError() const { return m_showValidationError; }
    bool isBusy() const { return m_busy; }
    const std::optional<QByteArray>& selectedImageData() const { return m_imageData; }
    QStringList bannerLines() const;
    // This save's error text shown in the form (empty when none).
    QString saveError() const { return m_saveError; }
    // The number of the order this sheet created (empty until a save has gone through).
    QString savedOrderID() const { return m_savedOrderID; }

    // Actions.
    void saveOrder();
    void chooseImage();
    void removeImage();
    // Imports image bytes (from a file, the clipboard or a drop): read, decoded and re-encoded on the
    // background worker, taken once that is done. False (at once) when they are no image or too large.
    bool importImageData(const QByteArray& bytes);
    bool importImageFile(const QString& path);
    // Clipboard: an image, or a copied image file.
    bool pasteImage();

    // Parts, for tests and screenshots.
    AddField* orderIDField() const { return m_orderID; }
    AddField* userNameField() const { return m_userName; }
    AddField* emailField() const { return m_email; }
    AddField* priceField() const { return m_price; }
    AddField* shippingField() const { return m_shipping; }
    AddField* courierField() const { return m_courier; }
    AddField* trackingField() const { return m_tracking; }
    QDateEdit* deliveryField() const { return m_delivery; }
    QPlainTextEdit* notesField() const { return m_notes; }
    ItemTypePickerSection* itemTypes() const { return m_itemTypes; }
    AddCard* imageCard() const { return m_imageCard; }
    QWidget* trackingNote() const { return m_note; }
    QWidget* banner() const { return m_banner; }
    PodButton* saveButton() const { return m_save; }
    PodButton* closeButton() const { return m_close; }
    PodButton* chooseButton() const { return m_choose; }
    QAbstractButton* removeImageButton() const { return m_remove; }
    QFileDialog* fileDialog() const;
    ui::WrappedText* saveErrorLabel() const { return m_saveErrorLabel; }
    QScrollArea* scrollArea() const { return m_scroll; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildImagePicker();
    void refresh();
    void updateSaveButton();
    QCoro::Task<> runSave(AddOrderValues values, std::optional<QByteArray> image, QDateTime estimatedDelivery);
    // Where an import ends: the picture taken, or the reason it was not shown to the user.
    ui::ImageDone imageTaker();

    PrintondemandViewModel& m_vm;
    bool m_showValidationError = false;
    bool m_busy = false;
    bool m_appeared = false;
    QString m_saveError;
    QString m_savedOrderID;
    std::optional<QByteArray> m_imageData;
    QImage m_image;

    QScrollArea* m_scroll = nullptr;
    AddCard* m_imageCard = nullptr;
    QWidget* m_imagePreview = nullptr;
    QWidget* m_imagePlaceholder = nullptr;
    QAbstractButton* m_remove = nullptr;
    PodButton* m_choose = nullptr;
    ItemTypePickerSection* m_itemTypes = nullptr;
    AddField* m_orderID = nullptr;
    AddField* m_userName = nullptr;
    AddField* m_email = nullptr;
    AddField* m_price = nullptr;
    AddField* m_shipping = nullptr;
    AddField* m_courier = nullptr;
    AddField* m_tracking = nullptr;
    QDateEdit* m_delivery = nullptr;
    QWidget* m_note = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QWidget* m_banner = nullptr;
    ui::Presence* m_bannerPresence = nullptr;
    ui::Presence* m_notePresence = nullptr;
    QVBoxLayout* m_bannerLines = nullptr;
    ui::WrappedText* m_saveErrorLabel = nullptr;
    PodButton* m_save = nullptr;
    PodButton* m_close = nullptr;
    QPointer<QFileDialog> m_fileDialog;
    QList<QWidget*> m_revealed;
};

}  // namespace printondemand
}  // namespace quillmoor
