#include "control_panel/frm_comx_set.h"

#include <cmath>
#include <vector>

#include "common/classic.h"
#include "common_ui/frm_about.h"
#include "common_ui/message_boxes.h"
#include "common_ui/product_icon.h"

namespace qm {

namespace {

constexpr const char* kIrqChoices[] = {"3", "4", "5", "7", "10", "11"};
constexpr double kRowStep = 450;

// The caution sign beside the warning: a yellow triangle with a black edge and "!".
ui::PicturePtr CautionPicture() {
    constexpr int kSize = 32;
    constexpr ui::Color kYellow = ui::Rgb(255, 255, 0);
    std::vector<ui::Color> pixels(kSize * kSize, ui::vbBlack);
    std::vector<bool> mask(kSize * kSize, false);
    for (int y = 2; y < 30; ++y) {
        const double half = (y - 2) * 15.5 / 27.0;  // 0 at the apex, 15.5 at the base
        for (int x = 0; x < kSize; ++x) {
            const double off = std::fabs(x + 0.5 - 16.0);
            if (off > half + 0.5) continue;
            const std::size_t i = static_cast<std::size_t>(y * kSize + x);
            mask[i] = true;
            const bool edge = off > half - 1.5 || y >= 28;
            const bool mark = x >= 15 && x <= 16 && ((y >= 10 && y <= 21) || (y >= 24 && y <= 25));
            pixels[i] = edge || mark ? ui::vbBlack : kYellow;
        }
    }
    return ui::NewPicture(kSize, kSize, std::move(pixels), std::move(mask));
}

}  // namespace

COMxSetForm::COMxSetForm(ControlPanel& cp) : ui::Form(cp.app, "frmCOMxSet"), cp_(cp) {
    SetCaption(" COM Port Configuration");
    SetBorderStyle(ui::vbFixedDialog);
    Move(0, 0, 6705, 5670);
    header.Design(ProductIconPicture());

    imgCaution.Move(480, 1320);
    imgCaution.SetPicture(CautionPicture());
    lblCaution.Move(1080, 1320, 1200, 195);
    lblCaution.SetCaption("CAUTION:");
    lblCaution.SetForeColor(ui::vbRed);
    lblCaution.SetFontBold(true);
    lblCaution.SetBackStyle(ui::vbTransparent);
    lblNote.Move(1080, 1560, 4980, 600);
    lblNote.SetWordWrap(true);
    lblNote.SetBackStyle(ui::vbTransparent);
    lblNote.SetCaption(
        "Incorrect change to the following Setting could prevent the TouchScreen from operation "
        "or operation correctly.");

    Frame1.Move(480, 2280, 5580, 2160);
    Frame1.SetCaption("");
    for (int i : cboIRQ.Indexes()) {
        const double top = 300 + (i - 1) * kRowStep;
        lblCOM(i).Move(240, top + 60, 600, 195);
        lblCOM(i).SetCaption("COM" + std::to_string(i) + ":");
        lblPortName(i).Move(960, top + 60, 540, 195);
        lblPortName(i).SetCaption("PORT");
        cboPort(i).Move(1560, top, 1200, 315);
        cboPort(i).SetBackColor(ui::vbButtonFace);
        cboPort(i).SetEnabled(false);
        lblIRQ(i).Move(3000, top + 60, 420, 195);
        lblIRQ(i).SetCaption("IRQ");
        cboIRQ(i).Move(3480, top, 1200, 315);
        for (ui::Label* lbl : {&lblCOM(i), &lblPortName(i), &lblIRQ(i)})
            lbl->SetBackStyle(ui::vbTransparent);
    }
    cboIRQ.onClick = [this](int) { cboIRQ_Click(); };

    cmdOK.Move(1080, 4680, 1215, 375);
    cmdOK.SetCaption("&OK");
    cmdOK.SetDefault(true);
    cmdSave.Move(2745, 4680, 1215, 375);
    cmdSave.SetCaption("&Save");
    cmdSave.SetEnabled(false);
    cmdCancel.Move(4410, 4680, 1215, 375);
    cmdCancel.SetCaption("&Cancel");
    // Esc leaves without sending: a wrong IRQ can stop the touchscreen, so the key that
    // means "never mind" must not save (the OK button saves a pending change).
    cmdCancel.SetCancel(true);
    cmdOK.onClick = [this] { cmdOK_Click(); };
    cmdSave.onClick = [this] { (void)cmdSave_Click(); };
    cmdCancel.onClick = [this] { cmdCancel_Click(); };
}

void COMxSetForm::Form_Load() {
    const DriverParameterBlock& b = cp_.link.Block();
    for (int i : cboIRQ.Indexes()) {
        for (int n : cboPort.Indexes())
            cboPort(i).AddItem(Hex4(b.PortTable[static_cast<std::size_t>(n - 1)].PortBase));
        cboPort(i).SetListIndex(i - 1);
        for (const char* irq : kIrqChoices) cboIRQ(i).AddItem(irq);
    }
    for (int i : cboIRQ.Indexes()) {
        // An IRQ that is not one of the choices leaves the row without a selection.
        const std::string stored = NumberText(b.PortTable[static_cast<std::size_t>(i - 1)].PortIrq);
        for (int k = 0; k < cboIRQ(i).ListCount(); ++k)
            if (cboIRQ(i).List(k) == stored) cboIRQ(i).SetListIndex(k);  // fires Click
    }
    PrepareDialog(cp_, *this, header);
}

std::uint8_t COMxSetForm::PendingIrq(int row) const {
    const ui::ComboBox& cbo = cboIRQ(row);
    if (cbo.ListIndex() < 0)
        return cp_.link.Block().PortTable[static_cast<std::size_t>(row - 1)].PortIrq;
    return static_cast<std::uint8_t>(LeadingNumber(cbo.Text()));
}

void COMxSetForm::cboIRQ_Click() {
    const DriverParameterBlock& b = cp_.link.Block();
    bool differs = false;
    for (int i : cboIRQ.Indexes())
        differs = differs || PendingIrq(i) != b.PortTable[static_cast<std::size_t>(i - 1)].PortIrq;
    cmdSave.SetEnabled(differs);
}

bool COMxSetForm::cmdSave_Click() {
    ui::Screen& screen = App().screen;
    screen.SetMousePointer(ui::vbHourglass);
    // Read every row before the block changes: a row without a choice stands for the
    // stored IRQ.
    std::uint8_t irqs[4];
    for (int i : cboIRQ.Indexes()) irqs[i - 1] = PendingIrq(i);
    DriverParameterBlock& b = cp_.link.Block();
    const DriverParameterBlock held = b;
    for (int i : cboIRQ.Indexes())
        b.PortTable[static_cast<std::size_t>(i - 1)].PortIrq = irqs[i - 1];
    // The serial port view shows what the block holds: after a refused request that must
    // be what the driver holds, not the choices it never took. The choices stay, to save
    // again.
    if (!cp_.link.SetPortConfig()) {
        b = held;
        screen.SetMousePointer(ui::vbDefault);
        ErrorBox(App(), "Fail to save COM port settings!", Caption());
        return false;
    }
    cmdSave.SetEnabled(false);
    screen.SetMousePointer(ui::vbDefault);
    return true;
}

void COMxSetForm::cmdOK_Click() {
    ui::Screen& screen = App().screen;
    screen.SetMousePointer(ui::vbHourglass);
    if (cmdSave.Enabled() && !cmdSave_Click()) return;
    Unload();
    screen.SetMousePointer(ui::vbDefault);
}

void COMxSetForm::cmdCancel_Click() {
    ui::Screen& screen = App().screen;
    screen.SetMousePointer(ui::vbHourglass);
    Unload();
    screen.SetMousePointer(ui::vbDefault);
}

void COMxSetForm::Form_Unload(bool& cancel) {
    (void)cancel;
    // The serial port view refreshes its lines from the block as it becomes active again.
    cp_.frmSerialPort().Show();
}

}  // namespace qm
