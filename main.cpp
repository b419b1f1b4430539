// Quillora: program entry.
int main(int, char**)
{
    return 0;
}
