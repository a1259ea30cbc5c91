/*
 * Builds and runs the control panel's main window. The constructor draws every row (a grey frame,
 * a button and a status label) at fixed twip positions, keeps the sensitivity, detection, test and
 * SMI controls hidden, and wires each button to its window. Form_Load then starts up in a fixed
 * order: single instance, product data, branding and support button, name tables, driver open and
 * parameter read, then status lines and calibration list. Any failed step ends the application
 * with the start-failed code. LayOutForBuild hides one row per build and closes the gap, and
 * ShowStatusLine is where every status text is composed.
 */
#include "control_panel/frm_main.h"

#include "common/file_exists.h"
#include "common/status_texts.h"
#include "common_ui/frm_about.h"
#include "common_ui/message_boxes.h"
#include "common_ui/product_icon.h"

namespace qm {

namespace {

// The row frames share one light fill; the detection box is filled a darker grey.
constexpr ui::Color kFrameFill = ui::Rgb(224, 224, 224);
constexpr ui::Color kFrameBorder = ui::Rgb(160, 160, 160);
constexpr ui::Color kDetectionFill = ui::Rgb(192, 192, 192);

// The status frames are wider than the 3855 twips first drawn, and the window and its right
// column (icon, Support, Exit) with them: the widest line, a port line of bad bytes such as
// "COM100, Port=DDDD, IRQ=100, (Invalid#100,N,8,1)", is 251 pixels in the 8-point label font,
// three more than that frame holds. The extra keeps room for a font a pixel wider here and
// there, and every left edge stays where it was.
constexpr double kExtraWidth = 360;
constexpr double kButtonLeft = 480, kButtonWidth = 1695, kRowHeight = 435;
// With the extra width the frame is 3855 + 360 = 4215 twips wide.
constexpr double kFrameLeft = 2280, kFrameWidth = 3855 + kExtraWidth, kFrameBorderWidth = 15;
// A status line may use the frame's whole inner width.
constexpr double kLabelLeft = 2400, kLabelInset = 120, kLabelHeight = 195;
// Worked through: 2280 + 4215 - 15 - 2400 = 4080 twips, so a label ends at the frame's inner right
// border.
constexpr double kLabelWidth = kFrameLeft + kFrameWidth - kFrameBorderWidth - kLabelLeft;

void DesignFrame(ui::Shape& shp, double left, double top, double width, ui::Color fill) {
    // Every frame is one row high, the same 435 twips as the buttons beside it.
    shp.Move(left, top, width, kRowHeight);
    shp.SetFillStyle(ui::vbFSSolid);
    shp.SetFillColor(fill);
    shp.SetBorderColor(kFrameBorder);
}

void DesignStatusLabel(ui::Label& lbl, double top, const std::string& caption) {
    lbl.Move(kLabelLeft, top + kLabelInset, kLabelWidth, kLabelHeight);
    lbl.SetBackStyle(ui::vbTransparent);
    lbl.SetCaption(caption);
}

void DesignButton(ui::CommandButton& cmd, double left, double top, double width,
                  const std::string& caption) {
    cmd.Move(left, top, width, kRowHeight);
    cmd.SetCaption(caption);
}

// A control that the design keeps out of sight until code shows it.
void DesignHidden(ui::Widget& w) {
    // Both hidden and disabled, so the control neither shows nor responds until code turns it on.
    w.SetVisible(false);
    w.SetEnabled(false);
}

// Used at load to take away a whole row, in the same two steps as DesignHidden.
void HideRow(std::initializer_list<ui::Widget*> row) {
    for (ui::Widget* w : row) {
        w->SetEnabled(false);
        w->SetVisible(false);
    }
}

}  // namespace

MainForm::MainForm(ControlPanel& cp) : ui::Form(cp.app, "frmMain"), cp_(cp) {
    SetBorderStyle(ui::vbFixedSingle);
    // The window keeps its designed 6705 twips plus the extra width, so the right column moves
    // with the widened frames.
    Move(0, 0, 6705 + kExtraWidth, 5850);

    header.Design(ProductIconPicture());
    header.picIcon.SetLeft(header.picIcon.Left() + kExtraWidth);  // flush with the rows' right edge
    // A double click on the header icon opens the about window.
    header.imgIcon.onDblClick = [this] { HandOverWindow(*this, cp_.frmAbout(), true); };

    DesignFrame(shpSerialPort, kFrameLeft, 1500, kFrameWidth, kFrameFill);
    DesignFrame(shpVirtualButton, kFrameLeft, 2100, kFrameWidth, kFrameFill);
    DesignFrame(shpFeedbackSound, kFrameLeft, 2700, kFrameWidth, kFrameFill);
    DesignFrame(shpMouseSpeed, kFrameLeft, 3300, kFrameWidth, kFrameFill);
    DesignFrame(shpSleepTime, kFrameLeft, 3900, kFrameWidth, kFrameFill);
    // The calibration frame is only a button wide, leaving room for Support and Exit on the same
    // row to its right.
    DesignFrame(shpCalibration, kFrameLeft, 4500, 1695, kFrameFill);
    DesignFrame(shpSensitivity, kFrameLeft, 5040, kFrameWidth, kFrameFill);
    // The detection box is drawn on the button column; it shows only in the PS/2 build, where
    // LayOutForBuild moves it into the serial port button's place.
    DesignFrame(shpDetection, kButtonLeft, 4980, kButtonWidth, kDetectionFill);
    DesignHidden(shpSensitivity);
    DesignHidden(shpDetection);

    DesignButton(cmdSerialPort, kButtonLeft, 1500, kButtonWidth, "&Serial Port");
    // The design captions are placeholders; ShowStatusLines replaces them at load.
    DesignStatusLabel(lblSerialPort, 1500, "COM?, Port=????h, IRQ=??, ????? BPS");
    DesignButton(cmdVirtualButton, kButtonLeft, 2100, kButtonWidth, "&Virtual Button");
    DesignStatusLabel(lblVirtualButton, 2100, "Drag Drop Mode");
    DesignButton(cmdFeedbackSound, kButtonLeft, 2700, kButtonWidth, "&Feedback Sound");
    DesignStatusLabel(lblFeedbackSound, 2700, "Silence");
    DesignButton(cmdMouseSpeed, kButtonLeft, 3300, kButtonWidth, "&Mouse Speed");
    DesignStatusLabel(lblMouseSpeed, 3300, "HS=50%, VS=50%, Acceleration=Slow");
    DesignButton(cmdSleepTime, kButtonLeft, 3900, kButtonWidth, "&Power Save");
    DesignStatusLabel(lblSleepTime, 3900, "Disable Power Down Function");
    DesignButton(cmdCalibration, kButtonLeft, 4500, kButtonWidth, "&Calibration");
    cboCalibration.SetStyle(ui::vbComboDropdownList);
    cboCalibration.Move(2340, 4560, 1600, 315);
    // Support and Exit shift by kExtraWidth, like the header icon.
    DesignButton(cmdSupport, 4080 + kExtraWidth, 4500, 975, "S&upport");
    DesignButton(cmdExit, 5160 + kExtraWidth, 4500, 975, "E&xit");

    DesignButton(cmdSensivitity, kButtonLeft, 5040, kButtonWidth, "&Touch Sensitivity");
    DesignStatusLabel(lblSensitivity, 5040, "Level 0 (Normal)");
    DesignHidden(cmdSensivitity);
    DesignHidden(lblSensitivity);
    lblDetection.Move(960, 5100, 735, kLabelHeight);
    lblDetection.SetCaption("Detection");
    lblDetection.SetBackStyle(ui::vbTransparent);
    DesignHidden(lblDetection);
    DesignButton(cmdTest, 6180 + kExtraWidth, 2460, 975, "&Test");
    DesignButton(cmdSMIon, 6180 + kExtraWidth, 1500, 975, "SMI on");
    DesignButton(cmdSMIoff, 6180 + kExtraWidth, 1980, 975, "SMI Off");
    DesignHidden(cmdTest);
    DesignHidden(cmdSMIon);
    DesignHidden(cmdSMIoff);

    cmdSerialPort.onClick = [this] { HandOverWindow(*this, cp_.frmSerialPort(), false); };
    // A middle press with exactly Shift and Ctrl held opens the MCU information window; a normal
    // click still opens the serial port dialog.
    cmdSerialPort.onMouseDown = [this](int b, int s, double, double) {
        cmdSerialPort_MouseDown(b, s);
    };
    cmdVirtualButton.onClick = [this] { HandOverWindow(*this, cp_.frmVirtualButton(), false); };
    cmdFeedbackSound.onClick = [this] { HandOverWindow(*this, cp_.frmFeedbackSound(), false); };
    cmdMouseSpeed.onClick = [this] { cmdMouseSpeed_Click(); };
    cmdSleepTime.onClick = [this] { HandOverWindow(*this, cp_.frmSleepTime(), false); };
    cmdSensivitity.onClick = [this] { HandOverWindow(*this, cp_.frmSensitivity(), false); };
    cmdCalibration.onClick = [this] { HandOverWindow(*this, cp_.frmCalibration(), true); };
    cmdTest.onClick = [this] { HandOverWindow(*this, cp_.frmTest(), true); };
    // The same Shift and Ctrl middle press on Exit opens the test window without exiting.
    cmdExit.onMouseDown = [this](int b, int s, double, double) { cmdExit_MouseDown(b, s); };
    cmdExit.onClick = [this] { cmdExit_Click(); };
    cmdSupport.onClick = [this] { cmdSupport_Click(); };
    cboCalibration.onClick = [this] { cboCalibration_Click(); };
    // These buttons are hidden and disabled by design; they start or close the program from the
    // install path through the link.
    cmdSMIon.onClick = [this] { cp_.link.StartVrProgram(cp_.store.InstallPath); };
    cmdSMIoff.onClick = [this] { cp_.link.CloseVrProgram(); };
}

bool MainForm::Fail(int exitCode) {
    App().End(exitCode);
    return false;
}

void MainForm::Form_Load() {
    ui::Application& app = App();
    ui::Screen& screen = app.screen;

    SetCaption(app.Title());
    // The version text is appended to the header's design caption.
    header.lblSystem.SetCaption(header.lblSystem.Caption() + VersionText(cp_.variant));

    // Checked before anything else loads, so a second copy ends with the start-failed code without
    // reading product data or opening the driver.
    if (!ApplySingleInstanceRule(app, cp_.ports.windows, *this)) {
        Fail(kControlPanelExitStartFailed);
        return;
    }

    LayOutForBuild();
    // Key preview is needed only in the serial build, where Form_KeyDown opens the mouse speed
    // dialog whose row is hidden there.
    if (!cp_.variant.isPs2) SetKeyPreview(true);

    screen.SetMousePointer(ui::vbHourglass);
    // Product data comes first: it supplies the install path and vendor fields that the branding
    // and the support button read.
    const bool loaded = cp_.store.LoadProductData();
    screen.SetMousePointer(ui::vbDefault);
    if (!loaded) {
        ErrorBox(app, "Fail to load data from Register File!", Caption());
        Fail(kControlPanelExitStartFailed);
        return;
    }

    cp_.LogoPresent = ApplyMainBranding(header.Branding(), cp_.ports.files, cp_.store.InstallPath,
                                        cp_.store.VenderName, cp_.store.VenderStyle);
    SetUpSupportButton();

    screen.SetMousePointer(ui::vbHourglass);
    // The name tables must be filled before ShowStatusLines, which composes the lines from them.
    FillNameTables(cp_.names);

    if (!cp_.link.OpenDriver()) {
        ReportDriverOpenFailure(app, cp_.variant);
        Fail(kControlPanelExitStartFailed);
        return;
    }
    cp_.link.GetParameters();
    // A port of 0 in the parameters read back means no controller; the driver is already open
    // here, so it is closed before the application ends.
    if (cp_.link.Block().ComPort == 0) {
        ErrorBox(app, "TouchScreen Controller Not Found!", Caption());
        cp_.link.CloseDriver();
        Fail(kControlPanelExitStartFailed);
        return;
    }

    ShowStatusLines();
    // The stored mode is loaded before the list is filled, because filling it clamps and selects
    // that mode.
    cp_.store.LoadCalibrationMode();
    FillCalibrationList();
    CenterForm(*this);
    CenterIcon(header.picIcon, header.imgIcon);
    screen.SetMousePointer(ui::vbDefault);
}

void MainForm::LayOutForBuild() {
    // Both figures are read before anything moves.
    const double rowStep = cmdCalibration.Top() - cmdSleepTime.Top();
    const double powerSaveTop = cmdSleepTime.Top();

    if (cp_.variant.isPs2) {
        HideRow({&cmdSerialPort});
        HideRow({&cmdSleepTime, &shpSleepTime, &lblSleepTime});
        // Traced with the design positions: dx = 480 - 480 = 0 and dy = 1500 - 4980 = -3480, so
        // the box lands at 480,1500 and its label keeps its offset, at 960,1620.
        const double dx = cmdSerialPort.Left() - shpDetection.Left();
        const double dy = cmdSerialPort.Top() - shpDetection.Top();
        shpDetection.Move(shpDetection.Left() + dx, shpDetection.Top() + dy);
        lblDetection.Move(lblDetection.Left() + dx, lblDetection.Top() + dy);
        shpDetection.SetVisible(true);
        lblDetection.SetVisible(true);
    } else {
        // In the serial build the mouse speed row goes and the power save row moves up into its
        // place at 3300.
        HideRow({&cmdMouseSpeed, &shpMouseSpeed, &lblMouseSpeed});
        cmdSleepTime.SetTop(cmdMouseSpeed.Top());
        shpSleepTime.SetTop(shpMouseSpeed.Top());
        lblSleepTime.SetTop(lblMouseSpeed.Top());
    }

    // In both builds one row is gone, so the calibration, Support and Exit row moves up to 3900,
    // the list to 3960, and the window shrinks from 5850 to 5250 twips.
    for (ui::Widget* w :
         {static_cast<ui::Widget*>(&cmdCalibration), static_cast<ui::Widget*>(&shpCalibration),
          static_cast<ui::Widget*>(&cmdSupport), static_cast<ui::Widget*>(&cmdExit)})
        w->SetTop(powerSaveTop);
    cboCalibration.SetTop(shpCalibration.Top() + 60);
    SetHeight(Height() - rowStep);
}

void MainForm::SetUpSupportButton() {
    const std::string& folder = cp_.store.InstallPath;
    // Kept as spelt: see "Names kept as spelt" in README.md.
    if (FileExists(cp_.ports.files, folder + "\\QMVender.Cut")) {
        cmdSupport.SetCaption("");
        cmdSupport.SetEnabled(false);
        return;
    }
    cp_.VendorBitmapPath = folder + "\\QMVender.Bmp";
    // Without the bitmap the button reads About; cmdSupport_Click tests the file again when
    // clicked.
    if (!FileExists(cp_.ports.files, cp_.VendorBitmapPath)) cmdSupport.SetCaption("&About");
}

void MainForm::ShowStatusLines() {
    for (StatusLine line :
         {StatusLine::SerialPort, StatusLine::SleepTime, StatusLine::TouchMode,
          StatusLine::FeedbackSound, StatusLine::Sensitivity, StatusLine::MouseSpeed}) {
        // The PS/2 build hides the power save row.
        if (line != StatusLine::SleepTime || !cp_.variant.isPs2) ShowStatusLine(line);
    }
}

void MainForm::ShowStatusLine(StatusLine line) {
    const DriverParameterBlock& b = cp_.link.Block();
    const NameTables& n = cp_.names;
    switch (line) {
        case StatusLine::SerialPort:
            // The PS/2 build shows a fixed line; the serial build composes its line from the port,
            // base port, IRQ and baud rate index.
            lblSerialPort.SetCaption(
                cp_.variant.isPs2
                    ? std::string("TouchScreen or Mouse found on PS/2 port")
                    : SerialPortLineText(n, b.ComPort, b.BasePort, b.Irq, b.BaudRateIndex));
            break;
        case StatusLine::SleepTime:
            lblSleepTime.SetCaption(PowerDownText(b.PowerDownTime));
            break;
        case StatusLine::TouchMode:
            lblVirtualButton.SetCaption(
                TouchModeText(n, b.VirtualButton, b.RightButtonFunction, b.RightButtonAutoMode));
            break;
        case StatusLine::FeedbackSound:
            lblFeedbackSound.SetCaption(FeedbackSoundText(n, b.FeedbackSound));
            break;
        case StatusLine::Sensitivity:
            lblSensitivity.SetCaption(SensitivityText(b.Sensitivity));
            break;
        case StatusLine::MouseSpeed:
            lblMouseSpeed.SetCaption(MouseSpeedText(n, b.MouseHSpeed, b.MouseVSpeed,
                                                    b.MouseAcceleration, b.MouseBypass));
            break;
    }
}

void MainForm::FillCalibrationList() {
    cboCalibration.AddItem(" 4 points, mode 1");
    cboCalibration.AddItem(" 4 points, mode 2");
    std::int32_t& mode = cp_.store.CalibrationMode;
    // A stored mode outside the two entries falls back to 0, so 5 or -1 selects " 4 points, mode
    // 1".
    if (mode < 0 || mode >= cboCalibration.ListCount()) mode = 0;
    cboCalibration.SetListIndex(mode);  // fires Click, which writes the value back
}

void MainForm::cmdMouseSpeed_Click() { HandOverWindow(*this, cp_.frmMouseSpeed(), false); }

void MainForm::Form_KeyDown(int& keyCode, int shift) {
    // Ctrl+J reaches the mouse speed dialog, whose row the serial build hides.
    if (!cp_.variant.isPs2 && keyCode == ui::vbKeyJ && shift == ui::vbCtrlMask)
        cmdMouseSpeed_Click();
}

void MainForm::cmdExit_MouseDown(int button, int shift) {
    if (button == ui::vbMiddleButton && shift == (ui::vbShiftMask | ui::vbCtrlMask))
        HandOverWindow(*this, cp_.frmTest(), false);
}

void MainForm::cmdSerialPort_MouseDown(int button, int shift) {
    if (button == ui::vbMiddleButton && shift == (ui::vbShiftMask | ui::vbCtrlMask))
        HandOverWindow(*this, cp_.frmMcuInfo(), false);
}

void MainForm::cmdSupport_Click() {
    const bool vendorBitmap = FileExists(cp_.ports.files, cp_.VendorBitmapPath);
    // The file is tested on each click, so adding or removing the bitmap while the program runs
    // changes which window opens.
    HandOverWindow(*this, vendorBitmap ? cp_.frmSupport() : cp_.frmAbout(), true);
}

void MainForm::cboCalibration_Click() {
    cp_.store.CalibrationMode = cboCalibration.ListIndex();
    cp_.store.SaveCalibrationMode();  // a failed write leaves the choice for this run
}

void MainForm::cmdExit_Click() {
    // Unloading first runs Form_Unload, which closes the driver before the application ends.
    Unload();
    App().End(kControlPanelExitNormal);
}

void MainForm::Form_Unload(bool& cancel) {
    (void)cancel;
    // The driver is closed here, so it is closed however the window goes away.
    cp_.link.CloseDriver();
}

}  // namespace qm
