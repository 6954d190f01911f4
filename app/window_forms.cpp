// The list of the window's forms: each made on first use by its accessor, or given as
// made where its mode or command started it.

#include "app/align_form.h"
#include "app/app_helper_vcl.h"
#include "app/attachment_view.h"
#include "app/explore_3d_setup_form.h"
#include "app/export_html_form.h"
#include "app/export_transport_form.h"
#include "app/library_panel.h"
#include "app/main_window.h"
#include "app/new_project_wizard.h"
#include "app/new_room_form.h"
#include "app/properties_dialogs.h"
#include "app/status_bar.h"
#include "app/view_3d_form.h"
#include "app/wall_hole_form.h"
#include "app/wall_properties_form.h"
#include "app/wall_scan_calibrate_form.h"
#include "app/wall_vertex_form.h"
#include "app/walls_form.h"
#include "dialogs/color_select_form.h"
#include "dialogs/coord_form.h"
#include "dialogs/calculator_form.h"
#include "dialogs/feet_conv_form.h"
#include "dialogs/group_color_form.h"
#include "dialogs/lang_form.h"
#include "dialogs/length_entry.h"
#include "dialogs/layers_form.h"
#include "dialogs/merge_form.h"
#include "dialogs/options_form.h"
#include "dialogs/print_form.h"
#include "dialogs/prop_advanced_form.h"
#include "dialogs/prop_form.h"
#include "dialogs/rename_form.h"
#include "dialogs/room_form.h"
#include "dialogs/room_mng_form.h"
#include "dialogs/shopping_cart_form.h"
#include "dialogs/side_edit_form.h"
#include "dialogs/splash_form.h"
#include "dialogs/text_prop_form.h"
#include "dialogs/thumb_select_form.h"
#include "dialogs/transform_form.h"
#include "dialogs/viewpoint_prop_form.h"
#include "libraries/library_files_form.h"
#include "libraries/import_listing_form.h"
#include "libraries/texture_library_form.h"
#include "libraries/texture_download_form.h"
#include "output/list_export_form.h"
#include "output/parts_list_form.h"

namespace {

// A listed form as a widget, whichever way its accessor gives it.
template <class T> QWidget* FormWidget(T* form)
{
    return form;
}
template <class T> QWidget* FormWidget(T& form)
{
    return &form;
}

// The current language's texts for a listed form once it was made, through its own
// re-localisation; a form without one (the library panel, the splash) has no texts of
// its own or takes them from the window's.
template <class T> void LocalizeMade(T* form)
{
    if (form == nullptr)
        return;
    if constexpr (requires { form->Relocalize(); })
        form->Relocalize();
    else if constexpr (requires { form->Localize(); })
        form->Localize();
}
template <class T> void LocalizeMade(const std::unique_ptr<T>& form)
{
    LocalizeMade(form.get());
}

}  // namespace

const std::vector<TForm1::SPlWindowForm>& TForm1::Forms()
{
#define MIRVALE_WINDOW_FORM_ROW(kind, Class, accessor, member, name)                                                   \
    {name, [](TForm1& w) { return FormWidget(w.accessor()); }, [](TForm1& w) { LocalizeMade(w.member); }},
    static const std::vector<SPlWindowForm> forms = {
        MIRVALE_WINDOW_FORMS(MIRVALE_WINDOW_FORM_ROW)
        // The forms of the listed forms and of the window's helpers. The texture library,
        // the listing and the helper's own re-localisation take their forms along.
        {"FormTextureDownload", [](TForm1& w) -> QWidget* { return &w.TextureLibraryForm().TextureDownloadForm(); },
         nullptr},
        {"FormListExport", [](TForm1& w) -> QWidget* { return w.PartsListForm()->ExportForm; }, nullptr},
        {"FormProp", [](TForm1& w) -> QWidget* { return &w.m_helper->PropertiesDialogs().Prop(); },
         [](TForm1& w) { w.m_helper->LocalizeDialogs(); }},
        {"FormPropAdvanced", [](TForm1& w) -> QWidget* { return &w.m_helper->PropertiesDialogs().Advanced(); },
         nullptr},
        {"FormThumbSelect", [](TForm1& w) -> QWidget* { return &w.m_helper->PropertiesDialogs().Picker(); }, nullptr},
        {"FormColorSelect", [](TForm1& w) -> QWidget* { return &w.m_helper->PropertiesDialogs().ColorSelect(); },
         nullptr},
        {"FormTextProps", [](TForm1& w) -> QWidget* { return &w.m_helper->PropertiesDialogs().TextProps(); }, nullptr},
        {"FormGroupColor", [](TForm1& w) -> QWidget* { return &w.m_helper->GroupColorForm(); }, nullptr},
        // The length edits' tools, kept for the whole run once a length edit was used.
        {"FormCalc", [](TForm1&) -> QWidget* { return &CalculatorForm(); },
         [](TForm1&) { LocalizeMade(&CalculatorForm()); }},
        {"FormFeetConv", [](TForm1&) -> QWidget* { return &FeetConvertorForm(); },
         [](TForm1&) { LocalizeMade(&FeetConvertorForm()); }},
    };
#undef MIRVALE_WINDOW_FORM_ROW
    return forms;
}
