// The program of a layer's link check: it links, or the layer calls into one above it.
int main() {
    return 0;
}
