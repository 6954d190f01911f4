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
#include "dialogs/group_color_form.h"
#include "dialogs/lang_form.h"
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
#include "output/parts_list_form.h"
#include "libraries/texture_download_form.h"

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

}  // namespace

const std::vector<TForm1::SPlWindowForm>& TForm1::Forms()
{
#define MIRVALE_WINDOW_FORM_ROW(kind, Class, accessor, member, name)                                                   \
    {name, [](TForm1& w) { return FormWidget(w.accessor()); }},
    static const std::vector<SPlWindowForm> forms = {
        MIRVALE_WINDOW_FORMS(MIRVALE_WINDOW_FORM_ROW)
        // The forms of the listed forms and of the window's helpers.
        {"FormTextureDownload", [](TForm1& w) -> QWidget* { return &w.TextureLibraryForm().TextureDownloadForm(); }},
        {"FormProp", [](TForm1& w) -> QWidget* { return &w.m_helper->PropertiesDialogs().Prop(); }},
        {"FormPropAdvanced", [](TForm1& w) -> QWidget* { return &w.m_helper->PropertiesDialogs().Advanced(); }},
        {"FormThumbSelect", [](TForm1& w) -> QWidget* { return &w.m_helper->PropertiesDialogs().Picker(); }},
        {"FormColorSelect", [](TForm1& w) -> QWidget* { return &w.m_helper->PropertiesDialogs().ColorSelect(); }},
        {"FormTextProps", [](TForm1& w) -> QWidget* { return &w.m_helper->PropertiesDialogs().TextProps(); }},
        {"FormGroupColor", [](TForm1& w) -> QWidget* { return &w.m_helper->GroupColorForm(); }},
    };
#undef MIRVALE_WINDOW_FORM_ROW
    return forms;
}
