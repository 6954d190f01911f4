// The list of the window's forms: each made on first use by its accessor.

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

const std::vector<TForm1::SPlWindowForm>& TForm1::Forms()
{
    static const std::vector<SPlWindowForm> forms = {
        {"FormAlign", [](TForm1& w) -> QWidget* { return w.AlignForm(); }},
        {"LibraryPanel", [](TForm1& w) -> QWidget* { return w.LibraryPanel(); }},
        {"AttachmentView", [](TForm1& w) -> QWidget* { return w.AttachmentView(); }},
        {"FormLayers", [](TForm1& w) -> QWidget* { return w.LayersForm(); }},
        {"FormPartsList", [](TForm1& w) -> QWidget* { return w.PartsListForm(); }},
        {"FormWallScanCalibrate", [](TForm1& w) -> QWidget* { return w.ScanCalibrationForm(); }},
        {"FormWallVertex", [](TForm1& w) -> QWidget* { return w.WallVertexForm(); }},
        {"FormWallHoleProp", [](TForm1& w) -> QWidget* { return w.WallHoleForm(); }},
        {"FormWallProp", [](TForm1& w) -> QWidget* { return w.WallPropertiesForm(); }},
        {"FormWalls", [](TForm1& w) -> QWidget* { return w.WallsForm(); }},
        {"FormNewRoom", [](TForm1& w) -> QWidget* { return w.NewRoomForm(); }},
        {"WizNewProject", [](TForm1& w) -> QWidget* { return w.NewProjectWizard(); }},
        {"FormRoomMng", [](TForm1& w) -> QWidget* { return w.RoomManagerForm(); }},
        {"FormLibraryFiles", [](TForm1& w) -> QWidget* { return &w.LibraryFilesForm(); }},
        {"FormImportListing", [](TForm1& w) -> QWidget* { return &w.ImportListingForm(); }},
        {"FormRename", [](TForm1& w) -> QWidget* { return &w.RenameForm(); }},
        {"FormTextureLibrary", [](TForm1& w) -> QWidget* { return &w.TextureLibraryForm(); }},
        {"FormTextureDownload", [](TForm1& w) -> QWidget* { return &w.TextureLibraryForm().TextureDownloadForm(); }},
        {"FormShoppingCart", [](TForm1& w) -> QWidget* { return &w.ShoppingCartForm(); }},
        {"FormOptions", [](TForm1& w) -> QWidget* { return &w.OptionsForm(); }},
        {"FormLang", [](TForm1& w) -> QWidget* { return &w.LangForm(); }},
        {"FormSplash", [](TForm1& w) -> QWidget* { return &w.SplashForm(); }},
        {"FormPrint", [](TForm1& w) -> QWidget* { return w.PrintForm(); }},
        {"FormExportHTML", [](TForm1& w) -> QWidget* { return w.ExportHTMLForm(); }},
        {"FormExportTransport", [](TForm1& w) -> QWidget* { return w.ExportTransportForm(); }},
        {"Form3DSetup", [](TForm1& w) -> QWidget* { return w.Explore3DSetupForm(); }},
        {"Form3DView", [](TForm1& w) -> QWidget* { return w.View3DForm(); }},
        {"FormViewpointProp", [](TForm1& w) -> QWidget* { return &w.ViewpointPropForm(); }},
        {"FormSideEdit", [](TForm1& w) -> QWidget* { return &w.SideEditForm(); }},
        {"FormCoord", [](TForm1& w) -> QWidget* { return &w.CoordForm(); }},
        {"FormRoom", [](TForm1& w) -> QWidget* { return &w.RoomForm(); }},
        {"FormTransform", [](TForm1& w) -> QWidget* { return &w.TransformForm(); }},
        {"FormMerge", [](TForm1& w) -> QWidget* { return &w.MergeForm(); }},
        {"FormProp", [](TForm1& w) -> QWidget* { return &w.m_helper->PropertiesDialogs().Prop(); }},
        {"FormPropAdvanced", [](TForm1& w) -> QWidget* { return &w.m_helper->PropertiesDialogs().Advanced(); }},
        {"FormThumbSelect", [](TForm1& w) -> QWidget* { return &w.m_helper->PropertiesDialogs().Picker(); }},
        {"FormColorSelect", [](TForm1& w) -> QWidget* { return &w.m_helper->PropertiesDialogs().ColorSelect(); }},
        {"FormTextProps", [](TForm1& w) -> QWidget* { return &w.m_helper->PropertiesDialogs().TextProps(); }},
        {"FormGroupColor", [](TForm1& w) -> QWidget* { return &w.m_helper->GroupColorForm(); }},
    };
    return forms;
}
