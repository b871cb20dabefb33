// A monkey at the window: thousands of random mouse clicks and key strokes,
// sent through the window as a player's would be, and calls of the move
// clock, with the window's invariants checked after every one of them.
//
// The run is replayable: the seed is printed at the start and in every
// failure.  MONKEY_SEED=<seed> replays a run, MONKEY_EVENTS=<n> sets its
// length (a shorter run of the same seed is the start of a longer one);
// both reach the test through ctest too:
//   MONKEY_SEED=12345 ctest -R window_monkey --output-on-failure
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <cstdint>
#include <deque>
#include <functional>
#include <iostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/BoardPicture.h"
#include "ui/SpinEdit.h"
#include "ui/Unit1.h"
#include "tests/ui/test_form.h"

namespace {

using reversi::testing::TestForm;

// About 5 s; three times that under the sanitizers.
constexpr int DefaultEvents = 10000;

// The captions the window writes, number for number.
const QString Title = QStringLiteral("黑白棋");
const QString ServerReady = QStringLiteral("電腦對戰(SERVER)準備好了");
// Groups: 1 the turn or the verdict, 2 and 3 the counts, 5 the seconds.
const QRegularExpression TurnCaption(
    QRegularExpression::anchoredPattern(QStringLiteral("(黑下|白下)  黑子：(0|[1-9][0-9]*)  白子：(0|[1-9][0-9]*)"
                                                       "(  剩餘秒數：([1-9][0-9]*)|  時間到)?")));
const QRegularExpression ResultCaption(QRegularExpression::anchoredPattern(
    QStringLiteral("(黑勝|白勝|平手)  黑子：(0|[1-9][0-9]*)  白子：(0|[1-9][0-9]*)")));

// Text for the boxes: numbers in and out of range, signs alone, digits of
// other scripts, the side names, blanks, and text no box expects.
const std::vector<QString> Garbage = {
    "",
    "x",
    "-",
    "+",
    "0",
    "-0",
    "00",
    "99",
    "-9",
    "3",
    "4",
    "20",
    "21",
    "7",
    "７",
    "٣",
    " ",
    " 5",
    "1e",
    "\t",
    "黑",
    "白",
    "黑白",
    "白 ",
    "😀",
    "é",
    "0x10",
    "2147483648",
    "-2147483649",
    QString(300, QChar('9')),
    QStringLiteral("黑白棋").repeated(40),
};

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::uint64_t SeedFromEnvironment() {
    const QByteArray text = qgetenv("MONKEY_SEED");
    if (text.isEmpty()) return (std::uint64_t(std::random_device{}()) << 32) ^ std::random_device{}();
    bool ok = false;
    const std::uint64_t seed = text.toULongLong(&ok);
    if (!ok) throw std::invalid_argument("MONKEY_SEED is not a whole number: " + text.toStdString());
    return seed;
}

int EventsFromEnvironment() {
    const QByteArray text = qgetenv("MONKEY_EVENTS");
    if (text.isEmpty()) return DefaultEvents;
    bool ok = false;
    const int events = text.toInt(&ok);
    if (!ok || events < 0) throw std::invalid_argument("MONKEY_EVENTS is not a count: " + text.toStdString());
    return events;
}

class Monkey {
public:
    Monkey(TestForm& form, std::uint64_t seed, int events) : form_(form), seed_(seed), events_(events), rng_(seed) {
        // Guards against a box that would wait for a click: anything that
        // spins an event loop of its own inside a handler is seen here.
        // A blocking menu is closed; a modal window is closed and reported.
        guard_.setInterval(0);
        QObject::connect(&guard_, &QTimer::timeout, [this] {
            if (QThread::currentThread()->loopLevel() == 0) return;
            if (QWidget* modal = QApplication::activeModalWidget()) {
                modalSeen_ = QString::fromLatin1(modal->metaObject()->className()) + " '" + modal->windowTitle() + "'";
                modal->close();
            } else if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                menu->close();
            }
        });
        guard_.start();
        // The monkey keeps off the network buttons; this makes sure of it.
        for (QPushButton* network : {form_.Button4, form_.Button5})
            QObject::connect(network, &QPushButton::pressed,
                             [this, network] { networkPressed_ = network->objectName(); });
        QGuiApplication::clipboard()->setText("-2147483649");
    }

    void Run() {
        Check("start");
        try {
            while (sent_ < events_) Act();
        } catch (const Finished&) {
        }
    }

    int Sent() const { return sent_; }
    std::string Summary() const {
        return std::to_string(sent_) + " events (" + std::to_string(mouse_) + " mouse, " + std::to_string(keys_) +
               " key, " + std::to_string(ticks_) + " clock ticks); " + std::to_string(moves_) + " moves reported, " +
               std::to_string(form_.messages.size()) + " clicks refused, " + std::to_string(results_) +
               " results shown, " + std::to_string(timeUps_) + " times up shown";
    }
    std::string Replay() const {
        return "MONKEY_SEED=" + std::to_string(seed_) + " MONKEY_EVENTS=" + std::to_string(events_);
    }

private:
    int Below(int n) { return int(rng_() % std::uint64_t(n)); }
    bool Chance(int percent) { return Below(100) < percent; }
    template <typename T>
    T Pick(const std::vector<T>& items) {
        return items[std::size_t(Below(int(items.size())))];
    }
    Qt::MouseButton AnyButton() {
        return Pick(std::vector{Qt::LeftButton, Qt::LeftButton, Qt::RightButton, Qt::MiddleButton});
    }
    static std::string ButtonName(Qt::MouseButton b) {
        return b == Qt::LeftButton ? "left" : b == Qt::RightButton ? "right" : "middle";
    }

    // One action: a click, a key, a typed text or a run of clock ticks,
    // chosen by weight.
    void Act() {
        const std::pair<int, std::function<void()>> actions[] = {
            {32, [&] { ClickBoard(); }},
            {10, [&] { ClickAnywhere(); }},
            {6, [&] { NewBoard(); }},
            {2, [&] { ClickControl(form_.Button1, "Button1"); }},
            {6, [&] { ClickControl(form_.Button2, "Button2"); }},
            {4, [&] { ClickControl(form_.Button3, "Button3"); }},
            {2, [&] { ClickControl(form_.CheckBox1, "CheckBox1"); }},
            {1, [&] { ClickControl(form_.CheckBox2, "CheckBox2"); }},
            {2, [&] { ClickControl(form_.Button6, "Button6"); }},
            {1, [&] { ClickControl(form_.Button7, "Button7"); }},
            {1, [&] { ClickControl(form_.Button8, "Button8"); }},
            {1, [&] { ClickControl(form_.Button9, "Button9"); }},
            {8, [&] { TypeIntoABox(); }},
            {6, [&] { ChangeSide(); }},
            {10, [&] { PressAKey(); }},
            {3, [&] { ClickArrow(); }},
            {7, [&] { Ticks(); }},
        };
        int total = 0;
        for (const auto& action : actions) total += action.first;
        int roll = Below(total);
        for (const auto& [weight, act] : actions) {
            if (roll < weight) return act();
            roll -= weight;
        }
    }

    // A click or double click on the picture: half of them on a square
    // where the side in the box may play, so that games run to their end;
    // the rest anywhere on the picture, the strip beside the grid included.
    void ClickBoard() {
        const BoardPicture* picture = form_.Image1;
        QPoint pixel(Below(BoardPicture::PictureWidth), Below(BoardPicture::PictureHeight));
        if (Chance(50)) {
            const reversi::Position& engine = form_.Position();
            std::vector<reversi::Square> legal;
            for (int x = 0; x < engine.BoardSize(); ++x)
                for (int y = 0; y < engine.BoardSize(); ++y)
                    if (engine.IsLegalMove(form_.SideToMove(), x, y)) legal.push_back({x, y});
            if (!legal.empty()) {
                const reversi::Square s = Pick(legal);
                pixel = {s.x * picture->CellWidth() + Below(picture->CellWidth()),
                         s.y * picture->CellHeight() + Below(picture->CellHeight())};
            }
        }
        const QPoint at = picture->mapTo(&form_, pixel);
        if (Chance(10))
            DoubleClick(at, AnyButton());
        else
            Click(at, AnyButton());
    }

    // Anywhere in the window, labels and gaps included, but never on the
    // buttons that lead out of it: the network buttons open sockets and are
    // tested with their own peers, and 棋局分析 opens a second window, which
    // takes the keys, and is tested on its own.
    void ClickAnywhere() {
        QPoint at;
        do at = {Below(form_.width()), Below(form_.height())};
        while (at.isNull() || LeadsOut(form_.childAt(at)));
        Click(at, AnyButton());
    }
    bool LeadsOut(const QWidget* control) const {
        return control == form_.Button4 || control == form_.Button5 || control == form_.Button10;
    }

    void ClickControl(QWidget* control, const char* name) {
        const QPoint at = control->mapTo(&form_, control->rect().center());
        Click(at, Chance(90) ? Qt::LeftButton : AnyButton(), name);
    }

    // A size typed into the size box, then the new-board button.
    void NewBoard() {
        Type(form_.SpinEdit1, "SpinEdit1", Chance(70) ? QString::number(4 + Below(17)) : Pick(Garbage));
        ClickControl(form_.Button1, "Button1");
    }

    void TypeIntoABox() {
        switch (Below(4)) {
            case 0: Type(form_.SpinEdit1, "SpinEdit1", Pick(Garbage)); break;
            case 1: Type(form_.SpinEdit2, "SpinEdit2", DepthText()); break;
            case 2: Type(form_.ComboBox1->lineEdit(), "ComboBox1", Pick(Garbage)); break;
            default: Type(form_.Edit1, "Edit1", Pick(Garbage)); break;
        }
    }

    // The computer thinks longest at a large depth on a large board, so the
    // depth is mostly small, and beyond 10 (which only a board click with
    // the focus still in the box reads) only on small boards.
    QString DepthText() {
        const int roll = Below(100);
        if (roll < 60) return Pick(std::vector<QString>{"0", "1", "2", "", "x", "-", "-1", "-9", "７", "黑白"});
        if (roll < 85) return QString::number(3 + Below(4));
        if (roll < 95) return QString::number(7 + Below(4));
        if (form_.Position().BoardSize() <= 8) return Pick(std::vector<QString>{"99", "50", "11"});
        return "3";
    }

    // The side box: a name typed, a step with the arrow keys, or an item
    // picked from the list (which may also be left open).
    void ChangeSide() {
        QComboBox* box = form_.ComboBox1;
        const int roll = Below(100);
        if (roll < 50) {
            Type(box->lineEdit(), "ComboBox1", Chance(85) ? Pick(std::vector<QString>{"黑", "白"}) : Pick(Garbage));
        } else if (roll < 75) {
            Click(box->lineEdit()->mapTo(&form_, box->lineEdit()->rect().center()), Qt::LeftButton, "ComboBox1");
            Key(Chance(50) ? Qt::Key_Up : Qt::Key_Down);
        } else {
            Click(box->mapTo(&form_, QPoint(box->width() - 6, box->height() / 2)), Qt::LeftButton, "ComboBox1 arrow");
            QAbstractItemView* list = box->view();
            if (list->isVisible() && Chance(70)) {
                const QModelIndex item = list->model()->index(Below(box->count()), 0);
                QWidget* popup = list->window();
                const QPoint at = list->viewport()->mapTo(popup, list->visualRect(item).center());
                mouse_++;
                QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, {}, at);
                Sent("click item " + std::to_string(item.row()) + " of the side list");
            }
        }
    }

    // A key to whatever holds the focus.  Space is not pressed on the
    // network buttons.
    void PressAKey() {
        struct Stroke {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
        };
        static const std::vector<Stroke> strokes = {
            {Qt::Key_Tab, {}},
            {Qt::Key_Tab, {}},
            {Qt::Key_Backtab, Qt::ShiftModifier},
            {Qt::Key_Up, {}},
            {Qt::Key_Down, {}},
            {Qt::Key_Left, {}},
            {Qt::Key_Right, {}},
            {Qt::Key_Home, {}},
            {Qt::Key_End, {}},
            {Qt::Key_PageUp, {}},
            {Qt::Key_PageDown, {}},
            {Qt::Key_Backspace, {}},
            {Qt::Key_Delete, {}},
            {Qt::Key_Return, {}},
            {Qt::Key_Enter, {}},
            {Qt::Key_Escape, {}},
            {Qt::Key_Space, {}},
            {Qt::Key_F4, {}},
            {Qt::Key_A, Qt::ControlModifier},
            {Qt::Key_C, Qt::ControlModifier},
            {Qt::Key_X, Qt::ControlModifier},
            {Qt::Key_V, Qt::ControlModifier},
            {Qt::Key_Z, Qt::ControlModifier},
            {Qt::Key_Y, Qt::ControlModifier},
            {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
            {Qt::Key_Down, Qt::AltModifier},
        };
        const Stroke& s = Pick(strokes);
        const QWidget* focus = QApplication::focusWidget();
        if (s.key == Qt::Key_Space && LeadsOut(focus)) return;
        if (Chance(15))
            TypeText(Pick(Garbage).left(3));
        else
            Key(s.key, s.modifiers);
    }

    // The arrow buttons of the spin boxes, which take no focus.
    void ClickArrow() {
        SpinEdit* box = Chance(50) ? form_.SpinEdit1 : form_.SpinEdit2;
        QToolButton* arrow = Chance(50) ? box->UpButton() : box->DownButton();
        const std::string name = box->objectName().toStdString() + (arrow == box->UpButton() ? " up" : " down");
        Click(arrow->mapTo(&form_, arrow->rect().center()), Qt::LeftButton, name);
    }

    // The clock, a few ticks at a time, now and then long enough to run out.
    void Ticks() {
        const int count = Chance(3) ? 300 + Below(100) : 1 + Below(15);
        for (int i = 0; i < count; ++i) {
            ticks_++;
            form_.Timer1Timer();
            Sent("clock tick");
        }
    }

    // Clicks into a box and types: mostly over what it holds, sometimes
    // after it; a long text sometimes arrives in one piece.
    void Type(QLineEdit* box, const char* name, const QString& text) {
        Click(box->mapTo(&form_, box->rect().center()), Chance(90) ? Qt::LeftButton : AnyButton(), name);
        if (Chance(80)) {
            Key(Qt::Key_A, Qt::ControlModifier);
            Key(Qt::Key_Backspace);
        }
        if (text.size() > 8 && Chance(50))
            TypeText(text);
        else
            for (char32_t c : text.toUcs4()) TypeText(QString::fromUcs4(&c, 1));
    }

    void Click(QPoint at, Qt::MouseButton button, const std::string& what = "") {
        mouse_++;
        QTest::mouseClick(Handle(), button, {}, at);
        Sent(ButtonName(button) + " click at " + Where(at, what));
    }
    void DoubleClick(QPoint at, Qt::MouseButton button) {
        mouse_++;
        QTest::mouseDClick(Handle(), button, {}, at);
        Sent(ButtonName(button) + " double click at " + Where(at, ""));
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        keys_++;
        const std::string to = KeyReceiver();
        QTest::keyClick(Handle(), key, modifiers);
        Sent("key " + QKeySequence(key | modifiers).toString().toStdString() + " to " + to);
    }
    void TypeText(const QString& text) {
        keys_++;
        const std::string to = KeyReceiver();
        QTest::sendKeyEvent(QTest::Click, Handle(), Qt::Key_unknown, text, {});
        Sent("typed \"" + text.left(20).toStdString() + (text.size() > 20 ? "...\"" : "\"") + " to " + to);
    }

    QWindow* Handle() const { return form_.windowHandle(); }
    static std::string Where(QPoint at, const std::string& what) {
        return "(" + std::to_string(at.x()) + ", " + std::to_string(at.y()) + ")" + (what.empty() ? "" : " on " + what);
    }
    // An open menu or list takes the keys; otherwise the control with the focus.
    static std::string KeyReceiver() {
        if (const QWidget* popup = QApplication::activePopupWidget()) return popup->metaObject()->className();
        const QWidget* w = QApplication::focusWidget();
        if (!w) return "nothing";
        const QString name =
            w->objectName().isEmpty() && w->parentWidget() ? w->parentWidget()->objectName() : w->objectName();
        return name.isEmpty() ? w->metaObject()->className() : name.toStdString();
    }

    // Counts the event, keeps it for the record of a failure, and checks
    // the window after it.  The last event ends the run, even in the middle
    // of a typed text.
    struct Finished {};
    void Sent(const std::string& what) {
        ++sent_;
        recent_.push_back("#" + std::to_string(sent_) + " " + what);
        if (recent_.size() > 25) recent_.pop_front();
        Check(what);
        if (sent_ == events_) throw Finished{};
    }

    void Check(const std::string& what) {
        const QString problem = Problem();
        if (problem.isEmpty()) return;
        std::string record;
        for (const std::string& line : recent_) record += "\n  " + line;
        throw Failure("after event " + std::to_string(sent_) + " (" + what + "): " + problem.toStdString() +
                      "\ncaption \"" + form_.windowTitle().toStdString() + "\", board size " +
                      std::to_string(form_.Position().BoardSize()) + "\nlast events:" + record + "\nreplay with " +
                      Replay());
    }

    // What is wrong with the window now, or nothing.
    QString Problem() {
        if (!modalSeen_.isEmpty()) return "a modal window opened: " + modalSeen_;
        if (!networkPressed_.isEmpty()) return "the monkey pressed " + networkPressed_;
        if (QWidget* modal = QApplication::activeModalWidget())
            return QStringLiteral("a modal window is open: ") + modal->metaObject()->className();

        const reversi::Position& engine = form_.Position();
        const int size = engine.BoardSize();
        if (size < reversi::MinBoardSize || size > reversi::MaxBoardSize) return "board size " + QString::number(size);
        int black = 0, white = 0;
        for (int x = 0; x < size; ++x)
            for (int y = 0; y < size; ++y) {
                const char c = engine.Cell(x, y);
                if (c != reversi::Black && c != reversi::White && c != reversi::Empty)
                    return QStringLiteral("cell (%1, %2) holds character %3").arg(x).arg(y).arg(int(c));
                black += c == reversi::Black;
                white += c == reversi::White;
            }
        const reversi::Side side = form_.SideToMove();
        if (side != reversi::Side::Black && side != reversi::Side::White)
            return "side to move " + QString::number(int(side));

        // A spin box the focus has left shows a number within its range.
        for (SpinEdit* box : {form_.SpinEdit1, form_.SpinEdit2})
            if (form_.focusWidget() != box && box->text() != QString::number(box->ClampedValue()))
                return box->objectName() + " keeps \"" + box->text() + "\" without the focus";

        const QString caption = form_.windowTitle();
        const QRegularExpressionMatch turn = TurnCaption.match(caption);
        const QRegularExpressionMatch result = ResultCaption.match(caption);
        const QRegularExpressionMatch& counted = turn.hasMatch() ? turn : result;
        if (!counted.hasMatch() && caption != Title && caption != ServerReady)
            return "caption not of the program's forms";
        if (counted.hasMatch()) {
            for (int group : {2, 3})
                if (counted.captured(group).size() > 3 || counted.captured(group).toInt() > 400)
                    return "stone count out of 0 to 400";
            if (turn.hasMatch() && !turn.captured(5).isEmpty() && turn.captured(5).toInt() > 30)
                return "more than 30 seconds left";
            timeUps_ += turn.hasMatch() && caption.endsWith(QStringLiteral("時間到")) && caption != lastCaption_;
            results_ += result.hasMatch() && caption != lastCaption_;
        }
        lastCaption_ = caption;

        // An event that changed the board rewrote the caption from it: a new
        // board shows the title, a move the counts of the board as it now
        // stands and, when the game is over, its result.
        const bool changed = engine.Cells() != lastCells_ || size != lastSize_;
        lastCells_ = engine.Cells();
        lastSize_ = size;
        if (!changed) return {};
        if (caption == Title) {
            reversi::Position fresh;
            fresh.NewGame(size);
            for (int x = 0; x < size; ++x)
                for (int y = 0; y < size; ++y)
                    if (engine.Cell(x, y) != fresh.Cell(x, y)) return "a new board that is not the opening position";
            return {};
        }
        moves_++;
        if (!counted.hasMatch()) return "the board changed without a caption that counts it";
        if (counted.captured(2).toInt() != black || counted.captured(3).toInt() != white)
            return QStringLiteral("the caption counts %1 and %2 stones, the board holds %3 and %4")
                .arg(counted.captured(2), counted.captured(3))
                .arg(black)
                .arg(white);
        const reversi::Verdict verdict = engine.GameResult().verdict;
        const QString head = verdict == reversi::Verdict::BlackWins   ? "黑勝"
                             : verdict == reversi::Verdict::WhiteWins ? "白勝"
                             : verdict == reversi::Verdict::Draw      ? "平手"
                                                                      : "";
        if (head.isEmpty() ? result.hasMatch() : result.captured(1) != head)
            return "the caption's verdict is not the board's (" + (head.isEmpty() ? "game goes on" : head) + ")";
        return {};
    }

    TestForm& form_;
    const std::uint64_t seed_;
    const int events_;
    std::mt19937_64 rng_;
    QTimer guard_;
    QString modalSeen_;
    QString networkPressed_;
    std::deque<std::string> recent_;
    reversi::Board lastCells_{};
    int lastSize_ = 0;
    QString lastCaption_;
    int sent_ = 0, mouse_ = 0, keys_ = 0, ticks_ = 0, moves_ = 0, results_ = 0, timeUps_ = 0;
};

// Popups on the offscreen platform warn that it cannot raise them or grab
// the keyboard, thousands of times a run; everything else gets through.
QtMessageHandler defaultHandler = nullptr;
void QuietOffscreenWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QStringLiteral("This plugin does not support"))) return;
    defaultHandler(type, context, message);
}

TEST(Monkey, RandomEventsNeverLeaveTheWindowInABadState) {
    defaultHandler = qInstallMessageHandler(QuietOffscreenWarnings);
    const std::uint64_t seed = SeedFromEnvironment();
    const int events = EventsFromEnvironment();
    std::cout << "monkey: seed " << seed << ", " << events << " events (replay with MONKEY_SEED=" << seed
              << " MONKEY_EVENTS=" << events << ")" << std::endl;

    TestForm form;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    Monkey monkey(form, seed, events);
    try {
        monkey.Run();
    } catch (const Failure& failure) {
        FAIL() << "seed " << seed << ", " << failure.what();
    } catch (const std::exception& error) {
        FAIL() << "seed " << seed << ", exception after event " << monkey.Sent() << ": " << error.what()
               << "\nreplay with " << monkey.Replay();
    }
    std::cout << "monkey: seed " << seed << ": " << monkey.Summary() << std::endl;
}

}  // namespace
