#include "viewer/engine/base/mime_types.h"

#include "viewer/engine/base/data_uri.h"
#include "viewer/engine/base/urls.h"

#include <initializer_list>

namespace {

std::string AsciiLowerCase(std::string_view s)
{
    std::string result(s);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return result;
}

// The last extension of the text, dot included: from the last "." that comes
// after the last "/", "\" or ":"; empty when there is none.
std::string_view LastExt(std::string_view text)
{
    std::size_t delim = text.find_last_of("/\\:");
    std::size_t dot = text.rfind('.');
    if (dot == std::string_view::npos || (delim != std::string_view::npos && dot < delim))
        return std::string_view();
    return text.substr(dot);
}

struct TExtRow {
    const char* MimeType;
    bool Gzip;
    std::initializer_list<const char*> Exts;  // compared with the last extension
    std::initializer_list<const char*> DoubleExts;  // compared with the last two
};

// Checked in this order; the first row that matches wins.
const TExtRow ExtRows[] = {
    {"model/vrml", false, {".wrl"}, {}},
    {"model/vrml", true, {".wrz"}, {".wrl.gz"}},
    {"model/x3d+vrml", false, {".x3dv"}, {}},
    {"model/x3d+vrml", true, {".x3dvz"}, {".x3dv.gz"}},
    {"model/x3d+xml", false, {".x3d"}, {}},
    {"model/x3d+xml", true, {".x3dz"}, {".x3d.gz"}},
    {"model/x3d+binary", false, {".x3db"}, {}},
    {"model/x3d+binary", true, {}, {".x3db.gz"}},
    {"model/vnd.collada+xml", false, {".dae"}, {}},
    {"image/x-3ds", false, {".3ds", ".max"}, {}},
    {"application/x-inventor", false, {".iv"}, {}},
    {"application/x-md3", false, {".md3"}, {}},
    {"application/x-wavefront-obj", false, {".obj"}, {}},
    {"application/x-geo", false, {".geo"}, {}},
    {"application/x-tanim", false, {".tanim"}, {}},
    {"application/x-ziroz", false, {".ziroz"}, {}},
    {"image/svg+xml", false, {".svg"}, {}},
    {"image/x-icon", false, {".ico"}, {}},
    {"image/icns", false, {".icns"}, {}},
    {"text/html", false, {".htm", ".html", ".shtml"}, {}},
    {"text/plain", false, {".txt", ".pas", ".pp", ".inc", ".c", ".cpp", ".java", ".log"}, {}},
    {"video/mp4", false, {".mp4"}, {}},
    {"video/x-msvideo", false, {".avi"}, {}},
    {"video/mpeg", false, {".mpeg", ".mpg", ".mpe"}, {}},
    {"video/ogg", false, {".ogv"}, {}},
    {"video/quicktime", false, {".mov"}, {}},
    {"video/x-flv", false, {".flv"}, {}},
    {"application/x-shockwave-flash", false, {".swf", ".swfl"}, {}},
    {"audio/mpeg", false, {".mp3"}, {}},
    {"audio/ogg", false, {".ogg"}, {}},
    {"audio/x-wav", false, {".wav"}, {}},
    {"audio/midi", false, {".mid", ".midi"}, {}},
    {"audio/basic", false, {".au", ".snd"}, {}},
    {"text/rtf", false, {".rtf"}, {}},
    {"application/postscript", false, {".eps", ".ps"}, {}},
    {"application/pdf", false, {".pdf"}, {}},
    {"application/vnd.ms-excel", false, {".xls"}, {}},
    {"application/msword", false, {".doc"}, {}},
    {"application/vnd.ms-powerpoint", false, {".ppt"}, {}},
    {"application/vnd.oasis.opendocument.text", false, {".odt"}, {}},
    {"application/vnd.oasis.opendocument.spreadsheet", false, {".ods"}, {}},
    {"application/vnd.oasis.opendocument.presentation", false, {".odp"}, {}},
    {"application/vnd.oasis.opendocument.graphics", false, {".odg"}, {}},
    {"application/vnd.oasis.opendocument.chart", false, {".odc"}, {}},
    {"application/vnd.oasis.opendocument.formula", false, {".odf"}, {}},
    {"application/vnd.oasis.opendocument.image", false, {".odi"}, {}},
    {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", false, {".xlsx"}, {}},
    {"application/vnd.openxmlformats-officedocument.presentationml.presentation", false, {".pptx"}, {}},
    {"application/vnd.openxmlformats-officedocument.wordprocessingml.document", false, {".docx"}, {}},
    {"application/zip", false, {".zip"}, {}},
    {"application/x-tar", false, {".tar"}, {}},
    {"application/xml", false, {".xml"}, {}},
    {"text/x-redevezudaro", false, {".redevezudaro", ".tscript"}, {}},
    {"application/javascript", false, {".js"}, {}},
};

struct TImageFormatRow {
    const char* MimeType;
    std::initializer_list<const char*> Exts;  // stored without the dot
};

// The image formats in the order of the image loading table, each with its
// first MIME type and its extensions.
const TImageFormatRow ImageFormatRows[] = {
    {"image/png", {"png"}},
    {"image/bmp", {"bmp"}},
    {"image/x-portable-pixmap", {"ppm"}},
    {"image/jpeg", {"jpg", "jpeg", "jpe"}},
    {"image/gif", {"gif"}},
    {"image/x-targa", {"tga", "tpic"}},
    {"image/x-xpixmap", {"xpm"}},
    {"image/photoshop", {"psd"}},
    {"image/pcx", {"pcx"}},
    {"image/x-portable-anymap", {"pnm", "pgm", "pbm"}},
    {"image/x-dds", {"dds"}},
    {"image/vnd.radiance", {"rgbe", "pic", "hdr"}},
    {"image/x-ipl", {"ipl"}},
    {"image/tiff", {"tiff", "tif"}},
    {"image/sgi", {"sgi"}},
    {"image/jp2", {"jp2"}},
    {"image/x-exr", {"exr"}},
};

std::string MimeTypeByExtension(std::string_view uri, bool& gzipped)
{
    std::string_view extView = LastExt(uri);
    std::string ext = AsciiLowerCase(extView);
    std::string doubleExt = AsciiLowerCase(LastExt(uri.substr(0, uri.size() - extView.size()))) + ext;
    for (const TExtRow& row : ExtRows) {
        bool match = false;
        for (const char* e : row.Exts)
            match = match || ext == e;
        for (const char* e : row.DoubleExts)
            match = match || doubleExt == e;
        if (match) {
            gzipped = row.Gzip;
            return row.MimeType;
        }
    }
    for (const TImageFormatRow& row : ImageFormatRows)
        for (const char* e : row.Exts)
            if (ext == std::string(".") + e)
                return row.MimeType;
    return std::string();
}

}  // namespace

std::string URIMimeType(std::string_view uri, bool& gzipped)
{
    gzipped = false;
    std::string protocol = URIProtocol(uri);
    if (protocol.empty() || protocol == "file" || protocol == "http" || protocol == "ftp" || protocol == "https"
        || protocol == "assets")
        return MimeTypeByExtension(uri, gzipped);
    if (protocol == "data") {
        TDataURI dataURI;
        dataURI.SetURI(std::string(uri));
        return dataURI.Valid() ? dataURI.MimeType() : std::string();
    }
    if (protocol == "ecmascript" || protocol == "javascript")
        return "application/javascript";
    if (protocol == "redevezudaro" || protocol == "tovelscript")
        return "text/x-redevezudaro";
    if (protocol == "compiled")
        return "text/x-zidari-compiled";
    return std::string();
}

std::string URIMimeType(std::string_view uri)
{
    bool gzipped = false;
    return URIMimeType(uri, gzipped);
}
