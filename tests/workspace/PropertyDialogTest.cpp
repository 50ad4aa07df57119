/*
 * Tests the property dialogs of the drawings through the main window's commands. The fixture
 * creates a project, switches to page 2 and keeps that graph in Guard; Add places nodes on it and
 * Select leaves exactly a given set selected. WithDialog runs a command that may open a modal
 * dialog, works on that dialog from a queued zero-delay timer, and then closes it. The tests cover
 * how values load, how 应用, 确定 and 取消 apply them, and which selections get which dialog. They also
 * cover undo and redo of a 确定, text that code page 936 cannot hold, and the pen of wire pieces.
 */
#include "QStringPrinter.h"
#include "WorkspaceTestSupport.h"

#include "ColorSwatch.h"
#include "GraphLink.h"
#include "GraphNode.h"
#include "LineNode.h"
#include "RectangularNode.h"
#include "WiringDesignProp.h"
#include "WiringLineProp.h"
#include "WiringTextProp.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>

namespace {

// A project open on the distribution-box page, with helpers to put text
// labels and wire pieces on it and to work a dialog while it is shown.
class PropertyDialogTest : public WorkspaceTest {
protected:
    // The graph of page 2, set once in SetUp; every helper and most tests work on it.
    TGraphControl *Guard = nullptr;

    void SetUp() override
    {
        WorkspaceTest::SetUp();
        Start();
        CreateOnPage0(QStringLiteral("属性"));
        // ActiveGraph is read only after this switch, so Guard is the page-2 graph rather than the
        // drawing that was active before.
        Window->PageControl()->setCurrentIndex(2);
        Guard = Window->ActiveGraph();
    }

    // Every node is 100 wide and 40 tall at y 10..50, for example left 120 gives TRect(120, 10,
    // 220, 50); the text is set even when it is empty.
    TGraphNode *Add(TGraphObjectClassRef cls, int left, const QString &text = QString())
    {
        TGraphNode *node = Guard->InsertNode(TRect(left, 10, left + 100, 50), cls);
        node->SetText(text);
        return node;
    }
    void Select(const std::vector<TGraphObject *> &objects)
    {
        // Clears every selection on the graph over a snapshot first, so only the given objects end
        // up selected; an empty vector deselects everything.
        for (TGraphObject *object : Guard->Objects().Snapshot())
            object->SetSelected(false);
        for (TGraphObject *object : objects)
            object->SetSelected(true);
    }
    // Runs command; work is done on the modal dialog it shows, which must be
    // a T unless T is QDialog. Returns the object name of the dialog shown
    // (empty when none was).
    template <class T = QDialog>
    QString WithDialog(const std::function<void()> &command,
                       const std::function<void(T &)> &work = nullptr)
    {
        QString shown;
        bool done = false;
        // The timer is queued before the command because a modal dialog runs its own event loop,
        // and command() does not return until the dialog closes; the zero-delay timer therefore
        // fires inside that loop while the dialog is active.
        QTimer::singleShot(0, Window.get(), [&] {
            // Set first, so the wait below ends even when no dialog was shown.
            done = true;
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            // With no modal QDialog active, shown stays empty and work is never called.
            if (!dialog)
                return;
            shown = dialog->objectName();
            // When the dialog is not a T, typed is null: work is skipped but the dialog's name is
            // still returned.
            T *typed = qobject_cast<T *>(dialog);
            if (typed && work)
                work(*typed);
            // Only a dialog that work left open is rejected, so one that work already closed with
            // 确定 or 取消 is not closed a second time.
            if (dialog->isVisible())
                dialog->reject();
        });
        command();
        // If the command showed no dialog, it returns before the timer has fired, so events are
        // pumped until the timer has run; otherwise done is already true here.
        while (!done)
            QCoreApplication::processEvents();
        return shown;
    }
    void Modified(bool expected) { EXPECT_EQ(Window->Modified(), expected); }
    // The text and wire dialogs stand in the middle of the screen.
    static void ExpectCentredOnTheDesktop(const QDialog &d)
    {
        const QRect screen = d.screen()->geometry();
        // One pixel of slack on each axis; for example, an odd size difference between frame and
        // screen cannot centre exactly.
        EXPECT_LE(std::abs(d.frameGeometry().center().x() - screen.center().x()), 1);
        EXPECT_LE(std::abs(d.frameGeometry().center().y() - screen.center().y()), 1);
    }
};

// --- Drawing area ---

TEST_F(PropertyDialogTest, DrawingAreaDialogLoadsAppliesAndCancelsWithoutMarkingTheProject)
{
    // Values that differ from the drawing's own, so the checks below show that the dialog loads
    // them from Guard.
    Guard->SetGridSize(12);
    Guard->SetColor(clWhite);
    Guard->SetMarkerColor(clNavy);
    Guard->SetGridColor(clSilver);
    Guard->SetSnapToGrid(false);
    Guard->SetShowGrid(false);
    const QString shown = WithDialog<TFrmDesignerProperties>(
        [this] { Act("actSetBase")->trigger(); },
        [&](TFrmDesignerProperties &d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("选项"));
            EXPECT_FALSE(d.SnapToGrid->isChecked());
            EXPECT_FALSE(d.ShowGrid->isChecked());
            EXPECT_EQ(d.GridSize->value(), 12);
            EXPECT_EQ(d.BackgroundColor->Color(), clWhite);
            EXPECT_EQ(d.MarkerColor->Color(), clNavy);
            EXPECT_EQ(d.GridColor->Color(), clSilver);
            // Near the right edge of the screen, 116 pixels from its top.
            const QRect screen = d.screen()->geometry();
            // For a 1920-wide screen at x 0, right() is 1919, so with a 300-wide frame the dialog
            // sits at 1920 - 300 - 20 = 1600.
            EXPECT_EQ(d.x(), screen.right() + 1 - d.frameGeometry().width() - 20);
            EXPECT_EQ(d.y(), screen.top() + 116);

            // The grid size stays within 4 to 128.
            d.GridSize->setValue(3);
            // The spin box clamps the value to 4..128, so 3 reads back as 4 and 200 as 128.
            EXPECT_EQ(d.GridSize->value(), 4);
            d.GridSize->setValue(200);
            EXPECT_EQ(d.GridSize->value(), 128);

            // A swatch's colour dialog starts at its colour; a cancel keeps it.
            Dialogs.Colors = {clRed, std::nullopt};
            // Dialogs.Colors answers the colour dialogs in turn: the first answer picks red for
            // the grid, the nullopt cancels the marker's dialog, and ColorStarts records the
            // colour each dialog started with.
            d.SwatchClick(d.GridColor);
            d.SwatchClick(d.MarkerColor);
            EXPECT_EQ(Dialogs.ColorStarts, (std::vector<TColor>{clSilver, clNavy}));
            EXPECT_EQ(d.GridColor->Color(), clRed);
            EXPECT_EQ(d.MarkerColor->Color(), clNavy);

            // "应用" applies at once; "取消" then keeps what was applied.
            d.ShowGrid->setChecked(true);
            d.GridSize->setValue(20);
            // 应用 pushes every current value, including the red grid colour picked above, onto
            // Guard at once.
            d.btnApply->click();
            EXPECT_TRUE(Guard->ShowGrid());
            EXPECT_EQ(Guard->GridSize(), 20);
            EXPECT_EQ(Guard->GridColor(), clRed);
            // Checked after 应用, so the 取消 that follows must drop only this change.
            d.SnapToGrid->setChecked(true);
            d.btnCancel->click();
        });
    EXPECT_EQ(shown, QStringLiteral("FrmDesignerProperties"));
    EXPECT_TRUE(Guard->ShowGrid());
    EXPECT_FALSE(Guard->SnapToGrid()) << "changed after 应用, then cancelled";
    // Changing the drawing area does not mark the project as modified.
    Modified(false);
    // The wiring drawing keeps its grid size of 10, because the dialog changed only Guard.
    EXPECT_EQ(Window->gcWiring()->GridSize(), 10) << "only the current drawing";

    // "确定" applies.
    WithDialog<TFrmDesignerProperties>([this] { Act("actSetBase")->trigger(); },
                                       [](TFrmDesignerProperties &d) {
                                           d.SnapToGrid->setChecked(true);
                                           d.btnOK->click();
                                       });
    EXPECT_TRUE(Guard->SnapToGrid());
    Modified(false);
}

// --- Choosing the dialog ---

TEST_F(PropertyDialogTest, PropertiesOpenTheDialogThatTheWholeSelectionShares)
{
    TGraphNode *text1 = Add(&TTextNode::Class, 0, QStringLiteral("一"));
    TGraphNode *text2 = Add(&TTextNode::Class, 120, QStringLiteral("二"));
    TGraphNode *hwire = Add(&THLineNode::Class, 240);
    TGraphNode *vwire = Add(&TVLineNode::Class, 360);
    TGraphNode *symbol = Add(&TIconNode::Class, 480);
    // The link is made in link mode, and the mode is set back to cmEdit so that later commands run
    // in edit mode.
    Guard->SetCommandMode(cmLinkNodes);
    TGraphLink *link = Guard->LinkNodes(text1, text2);
    Guard->SetCommandMode(cmEdit);
    ASSERT_NE(link, nullptr);
    // A dialog is expected only when every selected object shares one kind: labels get the text
    // dialog, and horizontal and vertical wire pieces together get the wire dialog; an empty name
    // means no dialog.
    const struct {
        const char *name;
        std::vector<TGraphObject *> selection;
        const char *dialog;
    } cases[] = {
        {"nothing", {}, ""},
        {"links only", {link}, ""},
        {"a symbol", {symbol}, ""},
        {"text and wire", {text1, hwire}, ""},
        {"text and link", {text1, link}, ""},
        {"two labels", {text1, text2}, "FrmTextProp"},
        {"horizontal and vertical wires", {hwire, vwire}, "FrmLineProp"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.selection);
        // QLatin1String("") compares equal to the empty QString that WithDialog returns when
        // nothing was shown.
        EXPECT_EQ(WithDialog([this] { Act("actSetProp")->trigger(); }), QLatin1String(c.dialog));
    }
    // A selection that gets no dialog also gets no message.
    EXPECT_TRUE(Dialogs.Messages.empty());
}

// In the wiring drawing the object menu hides "属性设置"; a double click
// still reaches the labels' properties.
TEST_F(PropertyDialogTest, DoubleClickOpensTheTextDialogInEitherDrawing)
{
    for (const int page : {1, 2}) {
        SCOPED_TRACE(page);
        Window->PageControl()->setCurrentIndex(page);
        TGraphControl *graph = Window->ActiveGraph();
        TGraphNode *label = graph->InsertNode(TRect(0, 0, 100, 40), &TTextNode::Class);
        TGraphNode *symbol = graph->InsertNode(TRect(200, 0, 240, 40), &TIconNode::Class);
        // The window's object-menu handler runs before the double clicks, so they are tried in
        // whatever state that handler leaves the menu.
        Window->pmObjPopup();
        for (TGraphObject *object : graph->Objects().Snapshot())
            object->SetSelected(false);
        label->SetSelected(true);
        EXPECT_EQ(WithDialog([&] { graph->OnObjectDblClick(graph, label); }),
                  QStringLiteral("FrmTextProp"));
        label->SetSelected(false);
        symbol->SetSelected(true);
        // A symbol is double-clicked too, and it opens no dialog.
        EXPECT_EQ(WithDialog([&] { graph->OnObjectDblClick(graph, symbol); }), QString());
    }
}

// --- Text labels ---

TEST_F(PropertyDialogTest, OneLabelTakesEveryValueOfTheTextDialog)
{
    // The stored text uses \r\n; the dialog shows it with \n and writes it back with \r\n, as the
    // checks further down show.
    TGraphNode *label = Add(&TTextNode::Class, 0, QStringLiteral("旧\r\n文字"));
    label->SetAlignment(taRightJustify);
    label->SetMargin(7);
    Select({label});
    Window->SetModified(false);
    WithDialog<TFrmTextProp>([this] { Act("actSetProp")->trigger(); },
                             [&](TFrmTextProp &d) {
                                 EXPECT_EQ(d.windowTitle(), QStringLiteral("设置文字属性"));
                                 ExpectCentredOnTheDesktop(d);
                                 EXPECT_EQ(d.NodeText->toPlainText(), QStringLiteral("旧\n文字"));
                                 // Button ids follow the alignment: right justify is checked as id
                                 // 2, and clicking id 0 below gives taLeftJustify.
                                 EXPECT_EQ(d.AlignmentItems->checkedId(), 2);
                                 EXPECT_EQ(d.UpDownMargin->value(), 7);
                                 d.NodeText->setPlainText(QStringLiteral("客厅\n照明"));
                                 d.AlignmentItems->button(0)->click();
                                 d.UpDownMargin->setValue(200);
                                 // The margin spin box tops out at 100.
                                 EXPECT_EQ(d.UpDownMargin->value(), 100);
                                 // Each entry edits the font the font dialog was given; returning
                                 // true accepts the dialog.
                                 Dialogs.Fonts = {[](TFont &font) {
                                     font.SetName(QStringLiteral("宋体"));
                                     font.SetSize(14);
                                     font.SetColor(clRed);
                                     return true;
                                 }};
                                 d.BitBtn1->click();
                                 d.btnOK->click();
                             });
    EXPECT_EQ(label->Text(), QStringLiteral("客厅\r\n照明"));
    EXPECT_EQ(label->Alignment(), taLeftJustify);
    EXPECT_EQ(label->Margin(), 100);
    EXPECT_EQ(label->Font().Name(), QStringLiteral("宋体"));
    EXPECT_EQ(label->Font().Size(), 14);
    EXPECT_EQ(label->Font().Color(), clRed);
    Modified(true);

    // The dialog's 确定 is one step, taken back and done again whole.
    const uint32_t id = label->ID();
    // The label is looked up again by its ID after undo and redo, rather than through the old
    // pointer.
    const auto labelNow = [&] { return static_cast<TGraphNode *>(Guard->ObjectByID(id)); };
    // The undo action's text names the step, so the dialog's 确定 is recorded as one 属性设置.
    EXPECT_EQ(Act("actEditUndo")->text(), QStringLiteral("撤销 属性设置"));
    Act("actEditUndo")->trigger();
    EXPECT_EQ(labelNow()->Text(), QStringLiteral("旧\r\n文字"));
    EXPECT_EQ(labelNow()->Alignment(), taRightJustify);
    EXPECT_EQ(labelNow()->Margin(), 7);
    // After the undo, the font colour is that of a default TFont again.
    EXPECT_EQ(labelNow()->Font().Color(), TFont().Color());
    Act("actEditRedo")->trigger();
    label = labelNow();
    EXPECT_EQ(label->Text(), QStringLiteral("客厅\r\n照明"));
    EXPECT_EQ(label->Font().Color(), clRed);

    // "确定" without a change still gives the label its values.
    Window->SetModified(false);
    // A 确定 with nothing changed still writes the values and marks the project as modified.
    WithDialog<TFrmTextProp>([this] { Act("actSetProp")->trigger(); },
                             [](TFrmTextProp &d) { d.btnOK->click(); });
    EXPECT_EQ(label->Text(), QStringLiteral("客厅\r\n照明"));
    Modified(true);
}

TEST_F(PropertyDialogTest, SeveralLabelsTakeOnlyTheValuesTheDesignerChanged)
{
    std::vector<TGraphObject *> labels;
    for (int i = 0; i < 5; ++i) {
        TGraphNode *label = Add(&TTextNode::Class, 120 * i, QStringLiteral("标签%1").arg(i));
        // Margins 0..4 and texts 标签0..标签4 differ per label, so any value copied from one label to
        // the others would show.
        label->SetMargin(i);
        labels.push_back(label);
    }
    const auto text = [&](int i) { return static_cast<TGraphNode *>(labels[i])->Text(); };
    const auto node = [&](int i) { return static_cast<TGraphNode *>(labels[i]); };
    Select(labels);

    // Only the font: every text and margin stays its own.
    WithDialog<TFrmTextProp>([this] { Act("actSetProp")->trigger(); },
                             [&](TFrmTextProp &d) {
                                 // With several labels selected, the dialog shows the text of the
                                 // first one.
                                 EXPECT_EQ(d.NodeText->toPlainText(), QStringLiteral("标签0"))
                                     << "the first one's";
                                 Dialogs.Fonts = {[](TFont &font) {
                                     font.SetStyle(fsItalic);
                                     return true;
                                 }};
                                 // The handler is called directly, and it uses the same queued
                                 // font answer as a click would.
                                 d.BitBtn1Click();
                                 d.btnOK->click();
                             });
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(text(i), QStringLiteral("标签%1").arg(i));
        EXPECT_EQ(node(i)->Margin(), i);
        EXPECT_EQ(node(i)->Font().Style(), fsItalic);
    }

    // Only the text, by "应用", then a cancelled font dialog and "取消".
    WithDialog<TFrmTextProp>([this] { Act("actSetProp")->trigger(); },
                             [&](TFrmTextProp &d) {
                                 d.NodeText->setPlainText(QStringLiteral("同一"));
                                 // BitBtn4 is 应用 here: the new text reaches all five labels before
                                 // the dialog is cancelled.
                                 d.BitBtn4->click();
                                 Dialogs.Fonts = {[](TFont &font) {
                                     font.SetStyle(fsBold); // changed in the dialog, then cancelled
                                     // Returning false cancels the font dialog, so the bold set
                                     // just above is dropped.
                                     return false;
                                 }};
                                 d.BitBtn1Click();
                                 d.btnCancel->click();
                             });
    // The text applied by 应用 survives 取消, while the margins and the italic font stay as they were.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(text(i), QStringLiteral("同一"));
        EXPECT_EQ(node(i)->Margin(), i);
        EXPECT_EQ(node(i)->Font().Style(), fsItalic);
    }
}

TEST_F(PropertyDialogTest, TextThatCodePage936CannotHoldIsRefusedBeforeAnythingChanges)
{
    TGraphNode *label = Add(&TTextNode::Class, 0, QStringLiteral("原文"));
    Select({label});
    Window->SetModified(false);
    bool stayedOpen = false;
    WithDialog<TFrmTextProp>([this] { Act("actSetProp")->trigger(); },
                             [&](TFrmTextProp &d) {
                                 // U+20BB7 is a surrogate pair in UTF-16; both it and the emoji
                                 // lie outside code page 936, while 吉 and 祥 lie inside it.
                                 d.NodeText->setPlainText(QStringLiteral("吉\U00020BB7祥😀"));
                                 d.AlignmentItems->button(0)->click();
                                 d.btnOK->click();
                                 // The refused 确定 leaves the dialog open, and WithDialog then
                                 // rejects it.
                                 stayedOpen = d.isVisible();
                             });
    EXPECT_TRUE(stayedOpen);
    const auto &message = Dialogs.Only();
    EXPECT_TRUE(message.Text.contains(QStringLiteral("文字内容"))) << message.Text.toStdString();
    // The message quotes just the characters that cannot be held, in their order.
    EXPECT_TRUE(message.Text.contains(QStringLiteral("\U00020BB7😀")));
    EXPECT_EQ(label->Text(), QStringLiteral("原文"));
    // The alignment click was not applied either; taCenter is the alignment the label had before
    // the dialog.
    EXPECT_EQ(label->Alignment(), taCenter);
    Modified(false);
}

// --- Wire pieces ---

TEST_F(PropertyDialogTest, WireDialogSetsWidthAndColourWithItsSample)
{
    TGraphNode *wire = Add(&THLineNode::Class, 0);
    TPen pen;
    pen.SetWidth(3);
    pen.SetColor(clGreen);
    wire->SetPen(pen);
    Select({wire});
    WithDialog<TFrmLineProp>([this] { Act("actSetProp")->trigger(); },
                             [&](TFrmLineProp &d) {
                                 EXPECT_EQ(d.windowTitle(), QStringLiteral("设置电线属性"));
                                 ExpectCentredOnTheDesktop(d);
                                 EXPECT_EQ(d.UpDownMargin->value(), 3);
                                 EXPECT_EQ(d.Panel1->Color(), clGreen);
                                 // The sample's height follows the pen width, 3 here, at a width
                                 // of 273.
                                 EXPECT_EQ(d.egShape->height(), 3);
                                 EXPECT_EQ(d.egShape->width(), 273);
                                 d.UpDownMargin->setValue(12);
                                 // The width is clamped to 10, and the sample grows to the same
                                 // height.
                                 EXPECT_EQ(d.UpDownMargin->value(), 10);
                                 EXPECT_EQ(d.egShape->height(), 10);
                                 Dialogs.Colors = {clRed};
                                 d.Panel1Click();
                                 // The colour dialog starts at the pen's current green.
                                 EXPECT_EQ(Dialogs.ColorStarts.back(), clGreen);
                                 EXPECT_EQ(d.Panel1->Color(), clRed);
                                 // The sample is repainted in the new colour before 确定 is pressed.
                                 EXPECT_EQ(d.egShape->palette().color(QPalette::Window),
                                           QColor(Qt::red));
                                 d.btnOK->click();
                             });
    EXPECT_EQ(wire->Pen().Width(), 10);
    EXPECT_EQ(wire->Pen().Color(), clRed);
    Modified(true);
}

TEST_F(PropertyDialogTest, RecolouringSeveralWiresKeepsTheirWidths)
{
    std::vector<TGraphObject *> wires;
    for (int i = 0; i < 3; ++i) {
        // The middle piece is vertical, so the wire dialog must also accept a mix of directions.
        TGraphNode *wire = Add(i == 1 ? &TVLineNode::Class : &THLineNode::Class, 120 * i);
        TPen pen;
        pen.SetWidth(i + 1);
        wire->SetPen(pen);
        wires.push_back(wire);
    }
    Select(wires);
    WithDialog<TFrmLineProp>([this] { Act("actSetProp")->trigger(); },
                             [&](TFrmLineProp &d) {
                                 Dialogs.Colors = {clBlue};
                                 // Only the colour is changed, so each piece keeps its own width
                                 // of 1, 2 or 3 after 确定.
                                 d.Panel1Click();
                                 d.btnOK->click();
                             });
    for (int i = 0; i < 3; ++i) {
        const TPen &pen = static_cast<TGraphNode *>(wires[i])->Pen();
        EXPECT_EQ(pen.Width(), i + 1);
        EXPECT_EQ(pen.Color(), clBlue);
    }
}

} // namespace
