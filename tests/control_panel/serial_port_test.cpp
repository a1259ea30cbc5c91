// The serial port view and the COM configuration dialog: the port lines and the marked
// controller port from the block, the IRQ rows and their save rule, what reaches the driver
// and the way back through both windows.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "control_panel/frm_comx_set.h"
#include "control_panel/frm_serial_port.h"
#include "panel_fixture.h"

namespace qm {
namespace {

using paneltest::Panel;

constexpr ui::Color kGrey = ui::Rgb(128, 128, 128);
constexpr ui::Color kBlack = ui::Rgb(0, 0, 0);

SerialPortForm& SerialPort(Panel& p) { return static_cast<SerialPortForm&>(p.cp.frmSerialPort()); }
COMxSetForm& COMxSet(Panel& p) { return static_cast<COMxSetForm&>(p.cp.frmCOMxSet()); }

void SetPorts(DriverParameterBlock& b, const std::array<PortInfo, 9>& ports) {
    b.PortTable = ports;
}

// Every state a port entry can report, and the base addresses written with leading zeros.
const std::array<PortInfo, 9> kMixedPorts = {{
    {0x3F8, 4, 0},     // COM1 found
    {0x2F8, 3, 0},     // COM2 found, base written 02F8
    {0x3E8, 10, 0},    // COM3 found, base written 03E8
    {0, 254, 0},       // COM4 used by another device
    {0, 255, 0},       // COM5 not found
    {0, 7, 0},         // COM6 error code 7
    {0, 0, 0},         // COM7 error code 0
    {0xFFFF, 255, 0},  // COM8: a base above 0x7FFF, and an IRQ byte no port has
    {0x0001, 0, 0},    // COM9: a tiny base, IRQ 0
}};

const char* const kMixedLines[] = {
    "COM1, BasePort=03F8h, IRQ=4",
    "COM2, BasePort=02F8h, IRQ=3",
    "COM3, BasePort=03E8h, IRQ=10",
    "COM4..Used by Other Device.",
    "COM5..Not Found.",
    "COM6..Unabled (code=7)",
    "COM7..Unabled (code=0)",
    "COM8, BasePort=FFFFh, IRQ=255",
    "COM9, BasePort=0001h, IRQ=0",
};

TEST(SerialPortView, OpensFromTheButtonWithEveryPortLine) {
    Panel p;
    SetPorts(p.world.driver.Block(), kMixedPorts);
    ASSERT_EQ(p.Start(), kControlPanelExitNormal);
    ASSERT_TRUE(p.world.ui.Click(p.frm().cmdSerialPort));
    SerialPortForm& f = SerialPort(p);
    ASSERT_TRUE(f.Visible());
    EXPECT_FALSE(p.frm().Visible());
    EXPECT_EQ(f.Caption(), p.Title()) << "the main window's title";
    EXPECT_EQ(f.header.lblSystem.Caption(), "TouchScreen Control Panel Version 7.0.COM");
    EXPECT_EQ(f.header.lblOemTitle.Caption(), "Acme Kiosks");
    EXPECT_EQ(f.Frame1.Caption(), "  Serial Port Information  ");
    for (int n = 1; n <= 9; ++n) EXPECT_EQ(f.lblCOM(n).Caption(), kMixedLines[n - 1]) << n;
    // The setup button is there as built: hidden and disabled.
    EXPECT_FALSE(f.cmdSetup.Visible());
    EXPECT_FALSE(f.cmdSetup.Enabled());
    EXPECT_EQ(f.cmdSetup.Caption(), "&Setup");
    // A read-only view: the start-up read is the only request.
    EXPECT_EQ(p.world.driver.Codes(), std::vector<std::uint32_t>{IOCTL_TOUCH_GET_PARAMETERS});
}

TEST(SerialPortView, MarksOnlyTheControllersPort) {
    struct Case {
        std::uint8_t comPort;
        int marked;  // 0: none
    };
    const Case cases[] = {{1, 1}, {2, 2}, {9, 9}, {0, 0}, {12, 0}, {255, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("ComPort " + std::to_string(c.comPort));
        Panel p;
        ASSERT_EQ(p.Start(), kControlPanelExitNormal);
        // ComPort 0 would have stopped the start; a block read since may still hold it.
        p.cp.link.Block().ComPort = c.comPort;
        ASSERT_TRUE(p.world.ui.Click(p.frm().cmdSerialPort));
        SerialPortForm& f = SerialPort(p);
        for (int n = 1; n <= 9; ++n) {
            SCOPED_TRACE("COM" + std::to_string(n));
            const bool marked = n == c.marked;
            EXPECT_EQ(f.lblCOM(n).ForeColor(), marked ? kBlack : kGrey);
            EXPECT_EQ(f.optDetected(n).Enabled(), marked);
            EXPECT_EQ(f.optDetected(n).Value(), marked);
        }
    }
}

TEST(SerialPortView, EachActivationReadsTheBlockAgainAndMovesTheMark) {
    Panel p;
    ASSERT_EQ(p.Start(), kControlPanelExitNormal);
    ASSERT_TRUE(p.world.ui.Click(p.frm().cmdSerialPort));
    SerialPortForm& f = SerialPort(p);
    ASSERT_EQ(f.lblCOM(1).ForeColor(), kBlack);
    ASSERT_EQ(f.lblCOM(5).Caption(), "COM5..Unabled (code=0)");

    // Another window takes the activation; the block changes meanwhile.
    ui::Form other(p.app, "frmOther");
    other.Show();
    DriverParameterBlock& b = p.cp.link.Block();
    b.ComPort = 5;
    b.PortTable[4] = {0x2E8, 5, 0};
    f.DeliverActivate();
    EXPECT_EQ(f.lblCOM(5).Caption(), "COM5, BasePort=02E8h, IRQ=5");
    EXPECT_EQ(f.lblCOM(5).ForeColor(), kBlack);
    EXPECT_TRUE(f.optDetected(5).Value());
    EXPECT_EQ(f.lblCOM(1).ForeColor(), kGrey) << "the old mark is gone";
    EXPECT_FALSE(f.optDetected(1).Enabled());
    EXPECT_FALSE(f.optDetected(1).Value());
}

TEST(SerialPortView, OkEnterAndEscCloseItAndTheMainWindowComesBack) {
    const std::function<void(Panel&, SerialPortForm&)> closers[] = {
        [](Panel& p, SerialPortForm& f) { p.world.ui.Click(f.cmdOK); },
        [](Panel& p, SerialPortForm& f) { p.world.ui.PressKey(f, ui::vbKeyReturn); },
        [](Panel& p, SerialPortForm& f) { p.world.ui.PressKey(f, ui::vbKeyEscape); },
        [](Panel& p, SerialPortForm& f) { p.world.ui.CloseBox(f); },
    };
    int n = 0;
    for (const auto& close : closers) {
        SCOPED_TRACE(n++);
        Panel p;
        ASSERT_EQ(p.Start(), kControlPanelExitNormal);
        ASSERT_TRUE(p.world.ui.Click(p.frm().cmdSerialPort));
        SerialPortForm& f = SerialPort(p);
        EXPECT_EQ(p.world.ui.Focused(), &f.cmdOK) << "the only control that takes the focus";
        close(p, f);
        EXPECT_FALSE(f.IsLoaded());
        EXPECT_TRUE(p.MainWindowBack());
        EXPECT_EQ(p.app.screen.MousePointer(), ui::vbDefault);
        EXPECT_FALSE(COMxSet(p).IsLoaded());
    }
}

// ---------------------------------------------------------------- COM configuration

struct ConfigPanel : Panel {
    // COM1..COM4 with these IRQs (base addresses 03F8, 02F8, 03E8, 02E8).
    explicit ConfigPanel(std::array<std::uint8_t, 4> irqs) {
        DriverParameterBlock& b = world.driver.Block();
        const std::uint16_t bases[] = {0x3F8, 0x2F8, 0x3E8, 0x2E8};
        for (int i = 0; i < 4; ++i)
            b.PortTable[static_cast<std::size_t>(i)] = {bases[i], irqs[static_cast<std::size_t>(i)],
                                                        static_cast<std::uint8_t>(0xA0 + i)};
        b.Reserved71 = 0x5A;
    }
    // The main window, the serial port view, then Setup pressed by code (nothing shows it).
    COMxSetForm& Open() {
        EXPECT_EQ(Start(), kControlPanelExitNormal);
        EXPECT_TRUE(world.ui.Click(frm().cmdSerialPort));
        world.driver.ClearLog();
        SerialPort(*this).cmdSetup.SetValue(true);
        return COMxSet(*this);
    }
    // The IRQ list entry for an IRQ (0 for "3" ... 5 for "11").
    static int Entry(int irq) {
        const int irqs[] = {3, 4, 5, 7, 10, 11};
        for (int k = 0; k < 6; ++k)
            if (irqs[k] == irq) return k;
        return -1;
    }
};

TEST(COMxSet, LoadsTheRowsFromTheBlock) {
    ConfigPanel p({4, 3, 9, 11});  // COM3's IRQ 9 is not one of the choices
    COMxSetForm& f = p.Open();
    ASSERT_TRUE(f.Visible());
    EXPECT_FALSE(SerialPort(p).Visible()) << "the serial port view hides";
    EXPECT_FALSE(p.frm().Visible());
    EXPECT_EQ(f.Caption(), p.Title());
    EXPECT_EQ(f.header.lblSystem.Caption(), "TouchScreen Control Panel Version 7.0.COM");
    const std::vector<std::string> bases = {"03F8", "02F8", "03E8", "02E8"};
    const std::vector<std::string> choices = {"3", "4", "5", "7", "10", "11"};
    const int selected[] = {1, 0, -1, 5};
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(f.lblCOM(i).Caption(), "COM" + std::to_string(i) + ":");
        EXPECT_EQ(f.cboPort(i).Items(), bases);
        EXPECT_EQ(f.cboPort(i).ListIndex(), i - 1) << "row i shows COM i's address";
        EXPECT_FALSE(f.cboPort(i).Enabled());
        EXPECT_EQ(f.cboIRQ(i).Items(), choices);
        EXPECT_EQ(f.cboIRQ(i).ListIndex(), selected[i - 1]);
    }
    EXPECT_EQ(f.PendingIrq(3), 9) << "a row without a choice stands for its stored IRQ";
    EXPECT_FALSE(f.cmdSave.Enabled()) << "nothing changed, the unmatched row included";
    EXPECT_EQ(f.Frame1.Caption(), "");
    EXPECT_TRUE(p.world.driver.Log().empty());
}

TEST(COMxSet, SaveIsEnabledWhileAnyRowDiffersFromTheBlock) {
    struct Pick {
        int row, irq;
        bool saveEnabled;
    };
    const std::vector<Pick> steps = {
        {3, 5, false},   // row 3 picks what it holds
        {1, 7, true},    // row 1 changes
        {2, 10, true},   // and row 2
        {1, 4, true},    // row 1 back, row 2 still differs
        {2, 3, false},   // row 2 back: all four as stored
        {4, 3, true},    // row 4 changes
        {4, 11, false},  // and back
    };
    ConfigPanel p({4, 3, 5, 11});
    COMxSetForm& f = p.Open();
    for (const Pick& s : steps) {
        SCOPED_TRACE("row " + std::to_string(s.row) + " IRQ " + std::to_string(s.irq));
        ASSERT_TRUE(p.world.ui.Pick(f.cboIRQ(s.row), ConfigPanel::Entry(s.irq)));
        EXPECT_EQ(f.cmdSave.Enabled(), s.saveEnabled);
    }
    EXPECT_TRUE(p.world.driver.Log().empty()) << "picking sends nothing";
}

// The IRQ bytes of COM1..COM4 in a sent block (offsets 6, 10, 14, 18).
std::array<std::uint8_t, 4> SentIrqs(const sim::DriverRequest& r) {
    return {r.input.at(6), r.input.at(10), r.input.at(14), r.input.at(18)};
}

TEST(COMxSet, SaveSendsTheIrqsKeepingAnUnmatchedRowAndEveryOtherByte) {
    ConfigPanel p({4, 3, 9, 11});
    COMxSetForm& f = p.Open();
    const ParameterBytes before = Encode(p.cp.link.Block());
    ASSERT_TRUE(p.world.ui.Pick(f.cboIRQ(1), ConfigPanel::Entry(5)));
    ASSERT_TRUE(p.world.ui.Pick(f.cboIRQ(4), ConfigPanel::Entry(10)));
    ASSERT_TRUE(p.world.ui.Click(f.cmdSave));

    ASSERT_EQ(p.world.driver.Codes(), std::vector<std::uint32_t>{IOCTL_TOUCH_SET_PORT_CONFIG});
    const sim::DriverRequest& r = p.world.driver.Log()[0];
    EXPECT_EQ(r.inSize, QM_PARAMETER_BLOCK_SIZE);
    EXPECT_EQ(SentIrqs(r), (std::array<std::uint8_t, 4>{5, 3, 9, 10}))
        << "COM3 keeps its IRQ 9, not the 0 of an empty choice";
    for (std::size_t i = 0; i < before.size(); ++i)
        if (i != 6 && i != 18) {
            EXPECT_EQ(r.input[i], before[i]) << "byte " << i;
        }
    EXPECT_FALSE(f.cmdSave.Enabled());
    EXPECT_TRUE(f.Visible()) << "Save leaves the dialog open";
    EXPECT_EQ(p.world.driver.Block().PortTable[3].PortIrq, 10);
    EXPECT_EQ(p.app.screen.MousePointer(), ui::vbDefault);
}

TEST(COMxSet, OkSavesOnlyWhatIsPendingCancelAndEscSendNothing) {
    struct Case {
        const char* what;
        bool change;
        std::function<void(Panel&, COMxSetForm&)> close;
        bool sends;
    };
    const Case cases[] = {
        {"OK with a change", true, [](Panel& p, COMxSetForm& f) { p.world.ui.Click(f.cmdOK); },
         true},
        {"Enter with a change", true,
         [](Panel& p, COMxSetForm& f) { p.world.ui.PressKey(f, ui::vbKeyReturn); }, true},
        {"OK without a change", false, [](Panel& p, COMxSetForm& f) { p.world.ui.Click(f.cmdOK); },
         false},
        {"Cancel", true, [](Panel& p, COMxSetForm& f) { p.world.ui.Click(f.cmdCancel); }, false},
        {"Esc", true, [](Panel& p, COMxSetForm& f) { p.world.ui.PressKey(f, ui::vbKeyEscape); },
         false},
        {"close box", true, [](Panel& p, COMxSetForm& f) { p.world.ui.CloseBox(f); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConfigPanel p({4, 3, 5, 11});
        COMxSetForm& f = p.Open();
        if (c.change) {
            ASSERT_TRUE(p.world.ui.Pick(f.cboIRQ(2), ConfigPanel::Entry(7)));
        }
        // Enter presses the default button only when no other button has the focus.
        f.cboIRQ(2).SetFocus();
        c.close(p, f);
        EXPECT_FALSE(f.IsLoaded());
        if (c.sends) {
            ASSERT_EQ(p.world.driver.Codes(),
                      std::vector<std::uint32_t>{IOCTL_TOUCH_SET_PORT_CONFIG});
            EXPECT_EQ(SentIrqs(p.world.driver.Log()[0]),
                      (std::array<std::uint8_t, 4>{4, 7, 5, 11}));
        } else {
            EXPECT_TRUE(p.world.driver.Log().empty());
            EXPECT_EQ(p.cp.link.Block().PortTable[1].PortIrq, 3) << "the block is untouched";
        }
        // Back to the serial port view, not to the main window.
        EXPECT_TRUE(SerialPort(p).Visible());
        EXPECT_EQ(p.app.ActiveForm(), &SerialPort(p));
        EXPECT_FALSE(p.frm().Visible());
        EXPECT_EQ(p.app.screen.MousePointer(), ui::vbDefault);
        EXPECT_EQ(SerialPort(p).lblCOM(2).Caption(),
                  c.sends ? "COM2, BasePort=02F8h, IRQ=7" : "COM2, BasePort=02F8h, IRQ=3");
    }
}

TEST(COMxSet, AfterSaveTheSerialPortViewShowsTheDriversAnswer) {
    ConfigPanel p({4, 3, 5, 11});
    COMxSetForm& f = p.Open();
    // The driver takes the new IRQ of COM2 but reports COM2 busy and the controller on COM4.
    p.world.driver.beforeRequest = [&](std::uint32_t code) {
        if (code != IOCTL_TOUCH_SET_PORT_CONFIG) return;
        p.world.driver.Block().ComPort = 4;
    };
    ASSERT_TRUE(p.world.ui.Pick(f.cboIRQ(2), ConfigPanel::Entry(10)));
    ASSERT_TRUE(p.world.ui.Click(f.cmdSave));
    // A later change inside the driver is not read: the view shows the last answer.
    p.world.driver.Block().PortTable[1] = {0, 254, 0};
    ASSERT_TRUE(p.world.ui.Click(f.cmdOK));
    SerialPortForm& view = SerialPort(p);
    ASSERT_TRUE(view.Visible());
    EXPECT_EQ(view.lblCOM(2).Caption(), "COM2, BasePort=02F8h, IRQ=10");
    EXPECT_EQ(view.lblCOM(4).ForeColor(), kBlack) << "the answer's controller port";
    EXPECT_TRUE(view.optDetected(4).Value());
    EXPECT_EQ(view.lblCOM(1).ForeColor(), kGrey);
    EXPECT_FALSE(view.optDetected(1).Enabled());
    // And from there OK goes back to the main window.
    ASSERT_TRUE(p.world.ui.Click(view.cmdOK));
    EXPECT_TRUE(p.MainWindowBack());
}

// A Save the driver does not take is not shown as saved, by Save or by OK: the box, the
// dialog with its choices and Save, the block and the serial port view as the driver holds
// them; the next Save reaches a driver that is back.
TEST(COMxSet, AFailedSaveShowsTheBoxKeepsTheChoicesAndCanBeRetried) {
    struct Failure {
        const char* what;
        std::function<void(Panel&, bool fail)> set;
    };
    const Failure failures[] = {
        {"driver stopped",
         [](Panel& p, bool fail) {
             if (fail)
                 p.world.driver.Stop();
             else
                 p.world.driver.Start();
         }},
        {"request refused",
         [](Panel& p, bool fail) {
             p.world.driver.FailRequest(IOCTL_TOUCH_SET_PORT_CONFIG, fail);
         }},
    };
    for (const Failure& fl : failures) {
        for (bool viaOk : {false, true}) {
            SCOPED_TRACE(std::string(fl.what) + (viaOk ? ", OK" : ", Save"));
            ConfigPanel p({4, 3, 5, 11});
            COMxSetForm& f = p.Open();
            const DriverParameterBlock held = p.cp.link.Block();
            ASSERT_TRUE(p.world.ui.Pick(f.cboIRQ(1), ConfigPanel::Entry(3)));
            fl.set(p, true);
            p.world.ui.Answer(ui::vbOK);
            ASSERT_TRUE(p.world.ui.Click(viaOk ? f.cmdOK : f.cmdSave));

            ASSERT_EQ(p.world.ui.Boxes().size(), 1u);
            EXPECT_EQ(p.world.ui.Boxes()[0].text, "Fail to save COM port settings!");
            EXPECT_EQ(p.world.ui.Boxes()[0].title, f.Caption());
            EXPECT_EQ(p.world.ui.Boxes()[0].flags,
                      ui::vbOKOnly | ui::vbCritical | ui::vbSystemModal);
            EXPECT_EQ(p.world.ui.Beeps(), 1);
            EXPECT_TRUE(f.IsLoaded() && f.Visible()) << "the dialog stays";
            EXPECT_EQ(f.cboIRQ(1).Text(), "3") << "with the choice";
            EXPECT_TRUE(f.cmdSave.Enabled());
            EXPECT_EQ(p.cp.link.Block(), held) << "the block is what the driver holds";
            EXPECT_EQ(p.app.screen.MousePointer(), ui::vbDefault);

            fl.set(p, false);
            p.world.driver.ClearLog();
            ASSERT_TRUE(p.world.ui.Click(f.cmdSave));
            EXPECT_EQ(p.world.ui.Boxes().size(), 1u) << "no second box";
            ASSERT_EQ(p.world.driver.Codes(),
                      std::vector<std::uint32_t>{IOCTL_TOUCH_SET_PORT_CONFIG});
            EXPECT_EQ(p.world.driver.Block().PortTable[0].PortIrq, 3);
            EXPECT_FALSE(f.cmdSave.Enabled());
            ASSERT_TRUE(p.world.ui.Click(f.cmdOK));
            EXPECT_FALSE(f.IsLoaded());
            EXPECT_EQ(SerialPort(p).lblCOM(1).Caption(), "COM1, BasePort=03F8h, IRQ=3");
        }
    }
}

}  // namespace
}  // namespace qm
