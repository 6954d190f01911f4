#include "app/properties_dialogs.h"

#include "app/window_helpers.h"

#include "core/application_core.h"
#include "dialogs/color_select_form.h"
#include "dialogs/prop_advanced_form.h"
#include "dialogs/prop_form.h"
#include "dialogs/text_prop_form.h"
#include "dialogs/thumb_select_form.h"
#include "foundation/options.h"
#include "foundation/program_folders.h"
#include "document/length_units.h"
#include "foundation/app_helper.h"

CPlPropertiesDialogs::CPlPropertiesDialogs(CPlAppCore& core, QWidget* parent)
    : m_core(core), m_picker(std::make_unique<TFormThumbSelect>(&core, parent)),
      m_advanced(std::make_unique<TFormPropAdvanced>(*m_picker, parent)),
      m_prop(std::make_unique<TFormProp>(core, *m_advanced, *m_picker, parent)),
      m_colorSelect(std::make_unique<TFormColorSelect>(parent)),
      m_textProps(std::make_unique<TFormTextProps>(core, parent))
{
    ScaleToolBarForDpi(m_colorSelect->ToolBarFav);
    m_colorSelect->PlaceFavoritesBar();
    m_colorSelect->LoadFavorites(GetUserTextureLibFolder() + u"Favorites/conf.ini",
                                 CPlOptions::GetInstance()->FavColors);
    Localize();
}

CPlPropertiesDialogs::~CPlPropertiesDialogs() = default;

void CPlPropertiesDialogs::Localize()
{
    m_advanced->Localize();
    m_prop->Localize();
    m_colorSelect->Localize();
    m_textProps->Localize();
}

bool CPlPropertiesDialogs::Show(bool* libraryChanged)
{
    const bool ok = m_prop->exec() == 1;
    if (libraryChanged != nullptr)
        *libraryChanged = m_prop->LibraryChanged;
    return ok;
}

void CPlPropertiesDialogs::EditLibraryObject(int index)
{
    CPlUserLibrary& library = m_core.m_userLibrary;
    if (index < 0 || index >= library.GetPartCount())
        return;
    const double factor = UnitCentimetres(m_core.m_project.UnitIndex);
    CPlPart copy = library.Parts[index];
    copy.Scale(1.0 / factor, 1.0 / factor, 1.0 / factor, false);
    m_prop->SetMode(kPlPropLibraryObject);
    m_prop->LoadFromPart(copy, false);
    if (m_prop->exec() != 1)
        return;
    m_prop->SaveToPart(copy, false);
    copy.Scale(factor, factor, factor, false);
    library.Parts[index] = copy;
    (void)library.SaveUserLibrary();  // an unwritable library file is reported there
    CurrentAppHelper()->RefreshLibraryView(false);
}

void CPlPropertiesDialogs::BrowseUserLibrary()
{
    m_prop->SetMode(kPlPropBrowseLibrary);
    m_prop->ClearFields();
    m_prop->exec();
    if (m_prop->LibraryChanged) {
        m_core.m_userLibrary.ReloadUserLibrary();
        CurrentAppHelper()->RefreshLibraryView(false);
    }
}
