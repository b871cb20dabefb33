#include "ui/MessageBoxes.h"

#include <QScreen>

namespace {

// A message box centred on the screen by its final size.  A box lays itself
// out only as it is shown, after Qt has placed it by the size it had
// before, which leaves it off centre.
class CentredMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        if (const QScreen* where = screen()) move(where->availableGeometry().center() - rect().center());
    }
};

}  // namespace

void ShowCentredMessage(const QString& title, const QString& text) {
    // No parent: a box of its own is centred on the screen, not on the window.
    CentredMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void ShowErrorBox(QMessageBox*& box, QWidget* parent, const QString& title, const QString& text) {
    if (!box) {
        box = new QMessageBox(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
        box->setWindowModality(Qt::ApplicationModal);
    }
    box->setText(text);
    box->open();
}
