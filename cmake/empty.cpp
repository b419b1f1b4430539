// Placeholder source for a folder that has no code yet.
namespace quillora_empty_folder {}
