// What follows an open: the layers window of a plan drawn in layers, and the offer to keep
// the objects of an object file in the user library.

#include "app/app_helper_vcl.h"
#include "app/main_window.h"
#include "core/application_core.h"
#include "dialogs/layers_form.h"
#include "project/floor.h"
#include "foundation/localize.h"

bool IsObjectFileName(const CPlStringW& path)
{
    return path.ExtractExtension().Upper() == u".MVO";
}

void TForm1::ShowOpenedLayers()
{
    // A plan drawn in layers shows them; a window the user has open stays as it is.
    if (m_core->CurrentFloor().ViewLayers.GetCount() > 1 && !m_layersForm->isVisible())
        ShowLayersWindow(true);
}

void TForm1::OfferObjectFileToUserLibrary(const CPlStringW& path)
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const int answer = m_helper->ShowMessageBox(
        texts.GetMessageText(141, u"The file contains the object. Do you want to add it to your User library?"),
        texts.GetMessageText(13, u"Object"), kPlMsgIconQuestion | kPlMsgYesNo, this);
    if (answer != kPlMsgResultYes)
        return;
    // The object file is read again on its own: the project open in the window stays as it is.
    CPlUserLibrary& library = m_core->m_userLibrary;
    if (library.ImportObjectFile(path, 0) < 0)
        return;  // reported there
    static_cast<void>(library.SaveUserLibrary());  // an unwritable library file is reported there
    m_helper->RefreshLibraryView(false);
}
