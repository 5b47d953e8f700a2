#include "app/appwindows.h"

#include "journal/qd1u1.h"
#include "journal/qd1u10.h"
#include "journal/qd1u11.h"
#include "masterdata/qd1u2.h"
#include "masterdata/qd1u3.h"
#include "masterdata/qd1u6.h"
#include "reports/qd1u4.h"
#include "reports/qd1u7.h"
#include "reports/qd1u8.h"
#include "reports/qd1u9.h"

void CreateAppWindows()
{
    // The main window comes first: the report windows' tables use its database.
    MainForm = new TMainForm;
    StammdatenForm = new TStammdatenForm(MainForm);
    KontoForm = new TKontoForm(MainForm);
    PreviewForm1 = new TPreviewForm1;
    SetupForm1 = new TSetupForm1(MainForm);
    PreviewForm2 = new TPreviewForm2;
    PreviewForm3 = new TPreviewForm3;
    PreviewForm4 = new TPreviewForm4;
    InfoForm1 = new TInfoForm1(MainForm);
    ErrorForm1 = new TErrorForm1(MainForm);
    // The dialogs and reports know nothing of the main window: what they show of it is handed in.
    KontoForm->setAccounts(&MainForm->KTArt1, &MainForm->DSart1);
    SetupForm1->setPostPendingEdits([mainForm = MainForm] { mainForm->postPendingEdits(); });
    PreviewForm1->setDatabase(&MainForm->qdDb1);
    PreviewForm2->setDatabase(&MainForm->qdDb1);
    PreviewForm3->setDatabase(&MainForm->qdDb1);
    PreviewForm4->setDatabase(&MainForm->qdDb1);
    // Report windows are top-level windows of their own; only the main window ends the program.
    PreviewForm1->setAttribute(Qt::WA_QuitOnClose, false);
    PreviewForm2->setAttribute(Qt::WA_QuitOnClose, false);
    PreviewForm3->setAttribute(Qt::WA_QuitOnClose, false);
    PreviewForm4->setAttribute(Qt::WA_QuitOnClose, false);
}

void DestroyAppWindows()
{
    // Report windows first: their tables are on the main window's database.
    delete PreviewForm4;
    PreviewForm4 = nullptr;
    delete PreviewForm3;
    PreviewForm3 = nullptr;
    delete PreviewForm2;
    PreviewForm2 = nullptr;
    delete PreviewForm1;
    PreviewForm1 = nullptr;
    // The dialogs are children of the main window and go with it.
    delete MainForm;
    MainForm = nullptr;
    StammdatenForm = nullptr;
    KontoForm = nullptr;
    SetupForm1 = nullptr;
    InfoForm1 = nullptr;
    ErrorForm1 = nullptr;
}
