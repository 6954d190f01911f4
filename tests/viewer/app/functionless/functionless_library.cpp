// A shared library with none of the functions of the libraries whose names
// its copies take (OpenAL's, vorbisfile's): what a broken or foreign
// library of that name gives the viewer.
