#pragma once
// The records the settings dialog fills after OK; the runs read only these.
#include <string>

// The output folder when none (or no usable one) is stored.
inline constexpr const char* kDefaultOutputFolder = "レイアウト";
// What the settings dialog says when the output folder name is not one
// folder name.
inline constexpr const char* kFolderNameRefusal =
    "保存フォルダ名には、フォルダの名前をひとつだけ入力してください。\n"
    "空の名前、「.」「..」、「/」を含む名前は使えません。";
// The same for the file name of the index page or the montage, which is
// written into the source or the output folder.
inline constexpr const char* kPageNameRefusal =
    "ファイル名には、ファイルの名前をひとつだけ入力してください。\n"
    "空の名前、「.」「..」、「/」を含む名前は使えません。";

// True for one name of an entry of a folder (the output folder, the index
// page, the montage): not empty, not "." or "..", no "/". Anything else
// would reach outside the folder the name is put in.
bool IsSingleFolderName(const std::string& name);

// The sheet layout's settings.
struct LayoutSettings {
    std::string folder_name;     // output folder, made inside the source folder
    std::string name_prefix;     // unused by the layout
    int open_folder = 0;         // open the output folder at the end (0/1)
    int caption_divisor = 5;     // caption height = photo width / divisor
    int paper_print_width = 0;   // millimetres
    int paper_print_height = 0;  // millimetres (unused by the layout)
    int paper_pixel_width = 0;
    int paper_pixel_height = 0;
    double frame_print_width = 0.0;   // millimetres
    int frame_pixel_width = 0;
    double frame_print_height = 0.0;  // millimetres
    int frame_pixel_height = 0;
};

// The batch runs' settings.
struct ResizeSettings {
    int size = 0;                // long side of the resized photos in pixels
    int per_row = 0;
    std::string page_file_name;
    std::string page_title;
    std::string folder_name;
    std::string name_prefix;
    int gap = 0;
    int link_new_window = 0;
    int link_images = 0;
    int quality = 0;
    int sharpen_choice = -1;
    int contrast_choice = -1;
    int rotate_choice = -1;
    int make_square = 0;
    int alt_names = 0;
    int embed_size = 0;
    int open_folder = 0;
    int open_result = 0;
};
