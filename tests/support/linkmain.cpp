// The empty program that each folder's library is linked into whole, to show that it needs
// nothing beyond the libraries it names.
int main()
{
    return 0;
}
