/*
 * Builds the window's controls at their design positions and wires their events. On load it checks
 * for a second instance and loads the product data and double-click settings. It then lays the
 * window out either as the short logo band of a logon run or as the double-click dialog. In the
 * dialog, the bars update their readouts and the Apply button. Apply pushes the bars' values
 * through the store into Windows, OK applies anything pending before ending, and Cancel ends
 * without applying.
 */
#include "startup/frm_main.h"

#include "common/classic.h"
#include "common_ui/frm_about.h"
#include "common_ui/message_boxes.h"
#include "common_ui/product_icon.h"
#include "startup/double_click.h"
#include "startup/test_pictures.h"

namespace qm {

namespace {

constexpr ui::Color kTestOffBack = ui::Rgb(250, 250, 250);
constexpr ui::Color kTestOnBack = ui::Rgb(0, 0, 255);
constexpr ui::Color kSeparator = ui::Rgb(160, 160, 160);

// One scale of the double-click frame: readout above, the bar in its frame, the range's ends
// left and right of it. Positions in twips inside Frame1.
void DesignScale(ui::Label& readout, ui::Shape& frame, ui::HScrollBar& bar, ui::Label& low,
                 ui::Label& high, double top, int min, int max, int largeStep, int value,
                 const std::string& caption) {
    // The frame shape sits 30 twips outside the bar on every side (600 against 630 left, 2520
    // against 2460 wide), and both end labels sit 315 twips below top. For the speed scale top is
    // 240, so the bar spans 510 to 795.
    readout.Move(240, top, 3240, 195);
    readout.SetCaption(caption);
    frame.Move(600, top + 240, 2520, 345);
    bar.Move(630, top + 270, 2460, 285);
    bar.SetMin(min);
    bar.SetMax(max);
    bar.SetSmallChange(1);
    bar.SetLargeChange(largeStep);
    bar.SetValue(value);
    low.Move(90, top + 315, 480, 195);
    low.SetAlignment(ui::vbRightJustify);
    low.SetCaption(NumberText(min));
    high.Move(3180, top + 315, 480, 195);
    high.SetCaption(NumberText(max));
}

void DesignInfoRow(ui::Label& name, ui::Label& value, double top, const std::string& caption,
                   const std::string& design) {
    name.Move(180, top, 720, 195);
    name.SetCaption(caption);
    value.Move(945, top, 630, 195);
    value.SetCaption(design);
}

void DesignButton(ui::CommandButton& cmd, double left, const std::string& caption) {
    cmd.Move(left, 4350, 1215, 375);
    cmd.SetCaption(caption);
}

}  // namespace

StartupForm::StartupForm(StartupProgram& program) : ui::Form(program.app, "frmMain"), sp_(program) {
    SetCaption("MAIN");
    SetBorderStyle(ui::vbFixedSingle);
    Move(0, 0, 6705, 5430);

    header.Design(ProductIconPicture());
    header.lblSystem.SetCaption("TouchScreen System Startup Version ");

    Shape1.Move(480, 1245, 5580, 30);
    Shape1.SetFillStyle(ui::vbFSSolid);
    Shape1.SetFillColor(kSeparator);
    Shape1.SetBorderColor(kSeparator);

    Frame1.Move(480, 1395, 3720, 2760);
    Frame1.SetCaption("  Double Click Configuration");
    // The design captions match the default values the bars start at; in dialog mode the stored
    // values reach the bars through SetValue in PrepareDoubleClickDialog.
    DesignScale(lblTT, Shape2, hscTT, Label1(0), Label1(1), 240, kDoubleClickSpeedMin,
                kDoubleClickSpeedMax, 50, kDefaultDoubleClickSpeed, "Speed: 500");
    DesignScale(lblWW, Shape3, hscWW, Label1(2), Label1(3), 1110, kDoubleClickSizeMin,
                kDoubleClickSizeMax, 5, kDefaultDoubleClickWidth, "Width: 32");
    DesignScale(lblHH, Shape4, hscHH, Label1(4), Label1(5), 1980, kDoubleClickSizeMin,
                kDoubleClickSizeMax, 5, kDefaultDoubleClickHeight, "Height: 32");

    Frame2.Move(4335, 1395, 1725, 1215);
    Frame2.SetCaption(" System Information");
    DesignInfoRow(Label2, lblSiTT, 300, "Speed:", "500");
    DesignInfoRow(Label4, lblSiWW, 585, "Width:", "32");
    DesignInfoRow(Label3, lblSiHH, 870, "Height:", "32");

    Frame4.Move(4335, 2745, 1725, 1410);
    Frame4.SetCaption(" Test");
    picTest.Move(465, 450, 780, 780);
    picTest.SetBorderStyle(ui::vbFixedSingle);
    picTest.SetTabStop(false);
    imgON.SetPicture(TestPictureOn());
    imgOFF.SetPicture(TestPictureOff());

    DesignButton(cmdCandel, 480, "&Cancel");
    cmdCandel.SetCancel(true);
    DesignButton(cmdOK, 2745, "&OK");
    cmdOK.SetDefault(true);
    DesignButton(cmdApply, 4845, "&Apply");
    cmdApply.SetEnabled(false);

    // Both Change and Scroll run the same handler, so the readout and the Apply button follow the
    // thumb while it is dragged, not only when it is released.
    hscTT.onChange = [this] { hscTT_Change(); };
    hscTT.onScroll = [this] { hscTT_Change(); };
    hscWW.onChange = [this] { hscWW_Change(); };
    hscWW.onScroll = [this] { hscWW_Change(); };
    hscHH.onChange = [this] { hscHH_Change(); };
    hscHH.onScroll = [this] { hscHH_Change(); };
    cmdApply.onClick = [this] { cmdApply_Click(); };
    cmdOK.onClick = [this] { cmdOK_Click(); };
    cmdCandel.onClick = [this] { cmdCandel_Click(); };
    imgON.onDblClick = [this] { imgON_DblClick(); };
    imgOFF.onDblClick = [this] { imgOFF_DblClick(); };
    header.imgIcon.onDblClick = [this] { imgIcon_DblClick(); };
}

void StartupForm::Form_Load() {
    ui::Application& app = App();
    ui::Screen& screen = app.screen;

    SetCaption(app.Title());
    header.lblSystem.SetCaption(header.lblSystem.Caption() + VersionText(sp_.variant));

    if (!ApplySingleInstanceRule(app, sp_.ports.windows, *this)) {
        app.End(0);
        return;
    }

    screen.SetMousePointer(ui::vbHourglass);
    if (!sp_.store.LoadProductData()) {
        // The pointer goes back to normal before the error box, so the box is not shown under an
        // hourglass.
        screen.SetMousePointer(ui::vbDefault);
        ErrorBox(app, "Fail to load data from Register File!", Caption());
        app.End(0);
        return;
    }
    // This runs in both modes, since a logon run also applies these values later in
    // RunLogonSequence.
    LoadDoubleClickSettingsOrDefaults(sp_.store);

    if (sp_.DialogMode)
        PrepareDoubleClickDialog();
    else
        LayOutForLogon();

    sp_.LogoPresent = ApplyMainBranding(header.Branding(), sp_.ports.files, sp_.store.InstallPath,
                                        sp_.store.VenderName, sp_.store.VenderStyle);
    CenterForm(*this);
    CenterIcon(header.picIcon, header.imgIcon);
    screen.SetMousePointer(ui::vbDefault);
}

void StartupForm::LayOutForLogon() {
    SetHeight(kLogonHeight);
    Frame1.SetVisible(false);
    Frame2.SetVisible(false);
    Shape1.SetVisible(false);
}

void StartupForm::PrepareDoubleClickDialog() {
    // Both images are centred using imgOFF's size, because the two pictures are the same size; an
    // inner width of 720 and a 480-wide image give left 120.
    const double left = (picTest.ScaleWidth() - imgOFF.Width()) / 2;
    const double top = (picTest.ScaleHeight() - imgOFF.Height()) / 2;
    imgOFF.Move(left, top);
    imgON.Move(left, top);
    imgON_DblClick();  // opens in the off state

    // The system column is filled before the bars are set, because each Change fired by SetValue
    // runs UpdateApplyButton, which reads those labels.
    ShowSystemValues();
    const SettingsStore& s = sp_.store;
    hscTT.SetValue(s.DoubleClickSpeed);
    hscWW.SetValue(s.DoubleClickWidth);
    hscHH.SetValue(s.DoubleClickHeight);
    // A bar already at its value fires no Change, yet Windows may use other values than the
    // stored ones: Apply must be offered from the start then.
    UpdateApplyButton();
}

void StartupForm::ShowSystemValues() {
    const DoubleClickValues now = CurrentDoubleClickValues(sp_.ports.systemSettings);
    lblSiTT.SetCaption(NumberText(now.speed));
    lblSiWW.SetCaption(NumberText(now.width));
    lblSiHH.SetCaption(NumberText(now.height));
}

void StartupForm::UpdateApplyButton() {
    const SettingsStore& s = sp_.store;
    // LeadingNumber reads the number at the start of each system label. Example: bars and store at
    // 400 while Windows uses 500 gives clean false, so Apply stays enabled until the values are
    // applied.
    const bool clean = hscTT.Value() == s.DoubleClickSpeed && hscWW.Value() == s.DoubleClickWidth &&
                       hscHH.Value() == s.DoubleClickHeight &&
                       LeadingNumber(lblSiTT.Caption()) == s.DoubleClickSpeed &&
                       LeadingNumber(lblSiWW.Caption()) == s.DoubleClickWidth &&
                       LeadingNumber(lblSiHH.Caption()) == s.DoubleClickHeight;
    cmdApply.SetEnabled(!clean);
}

void StartupForm::hscTT_Change() {
    lblTT.SetCaption("Speed: " + NumberText(hscTT.Value()));
    UpdateApplyButton();
}

void StartupForm::hscWW_Change() {
    lblWW.SetCaption("Width: " + NumberText(hscWW.Value()));
    UpdateApplyButton();
}

void StartupForm::hscHH_Change() {
    // Kept as spelt: see "Names kept as spelt" in README.md.
    lblHH.SetCaption("Hight: " + NumberText(hscHH.Value()));
    UpdateApplyButton();
}

void StartupForm::cmdApply_Click() {
    SettingsStore& s = sp_.store;
    // The bars' values go into the store first, since ApplyDoubleClickSettings writes whatever the
    // store holds.
    s.DoubleClickSpeed = hscTT.Value();
    s.DoubleClickWidth = hscWW.Value();
    s.DoubleClickHeight = hscHH.Value();
    sp_.ApplyDoubleClickSettings();
    // The system column is read back afterwards so it shows what Windows took. Apply is disabled
    // even if a step failed, because the error box has already reported it.
    ShowSystemValues();
    cmdApply.SetEnabled(false);
}

void StartupForm::cmdOK_Click() {
    // Pending changes are applied before the program ends; Cancel skips this step, so bar moves
    // since the last Apply are dropped.
    if (cmdApply.Enabled()) cmdApply_Click();
    Unload();
    App().End(0);
}

void StartupForm::cmdCandel_Click() {
    Unload();
    App().End(0);
}

void StartupForm::imgON_DblClick() {
    // The hidden image is disabled as well, so only the visible picture takes the next double
    // click; each image's handler switches to the other state.
    imgON.SetVisible(false);
    imgON.SetEnabled(false);
    imgOFF.SetVisible(true);
    imgOFF.SetEnabled(true);
    picTest.SetBackColor(kTestOffBack);
}

void StartupForm::imgOFF_DblClick() {
    imgOFF.SetVisible(false);
    imgOFF.SetEnabled(false);
    imgON.SetVisible(true);
    imgON.SetEnabled(true);
    picTest.SetBackColor(kTestOnBack);
}

void StartupForm::imgIcon_DblClick() { HandOverWindow(*this, sp_.frmAbout()); }

}  // namespace qm
